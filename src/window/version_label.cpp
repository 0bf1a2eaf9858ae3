#include "window/version_label.h"

#include <cstdio>

namespace qb::window {

std::string VersionLabel(int major, int minor, int release, int build) {
  char text[64];
  std::snprintf(text, sizeof text, "v%d.%d.%2.2d Build %3d", major, minor, release, build);
  return text;
}

}  // namespace qb::window

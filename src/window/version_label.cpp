/*
 * Formats four numbers into one dotted label.
 */
#include "window/version_label.h"

#include <cstdio>

namespace qb::window {

std::string VersionLabel(int major, int minor, int release, int build) {
  // Four 32-bit numbers of 11 characters need 56 bytes, terminator included.
  char text[64];
  std::snprintf(text, sizeof text, "Version %d.%d.%d.%d", major, minor, release, build);
  return text;
}

}  // namespace qb::window

// The about box's version label, whichever toolkit shows it: the program's four-part file version
// in the form "v1.0.02 Build   4".
#pragma once
#include <string>

namespace qb::window {

// "v%d.%d.%2.2d Build %3d" filled with major, minor, release and build.
std::string VersionLabel(int major, int minor, int release, int build);

}  // namespace qb::window

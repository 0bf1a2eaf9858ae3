// The about box's version label, whichever toolkit shows it: the program's four-part file version
// as `--version` and the README write it, "Version 1.0.0.1".
#pragma once
#include <string>

namespace qb::window {

// "Version %d.%d.%d.%d" filled with major, minor, release and build.
std::string VersionLabel(int major, int minor, int release, int build);

}  // namespace qb::window

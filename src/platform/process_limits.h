// Limits of the process that the walk of a deep store meets.
#pragma once

namespace qb::platform {

// The walk holds one open directory per level of the store: lets the process have as many open
// files as the system allows it, not the smaller default. Does nothing where there is no such limit.
void RaiseOpenFileLimit();

}  // namespace qb::platform

// Limits of the process that the walk of a deep store and the save meet.
#pragma once

namespace qb::platform {

// The walk holds one open directory per level of the store: lets the process have as many open
// files as the system allows it, not the smaller default. Does nothing where there is no such
// limit.
void RaiseOpenFileLimit();

// A file-size limit (ulimit -f) would end the process with SIGXFSZ at the write that passes it:
// the signal is ignored, so the write fails as any other and the save cleans up after itself.
void IgnoreFileSizeSignal();

}  // namespace qb::platform

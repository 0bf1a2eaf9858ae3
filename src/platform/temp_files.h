// The system side of the export's temporary file that OutputFolder does not hold: the lock kept
// between its close and its rename.
#pragma once
#include <cstdio>
#include <string>

namespace qb::platform {

// Keeps the lock of the file held after the file itself is closed, until ReleaseKeptLock, so a
// complete temporary stays held between its close and its rename. -1 where nothing is kept (the
// system cannot rename a file that is still open).
int KeepLockPastClose(std::FILE* file);
void ReleaseKeptLock(int kept);

}  // namespace qb::platform

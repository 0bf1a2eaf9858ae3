// The system side of the export's temporary file: an unnamed file that goes with the process
// however it ends, the name it is given when complete, and the removal of named temporaries that
// no living program holds.
#pragma once
#include <cstdio>
#include <string>

namespace qb::platform {

// A new file in the folder that has no name yet, opened for binary writing and held by an
// exclusive lock; it vanishes when closed unless named first. Null with errno set: EOPNOTSUPP
// where the system or the folder's file system has no such files.
std::FILE* CreateUnnamedForWriting(const std::string& folder);

// Gives an unnamed file a name in its folder; false with errno set (EEXIST when the name is taken).
bool NameUnnamedFile(std::FILE* file, const std::string& path);

// Removes the file when it is a regular file that no living program holds (the lock of
// CreateForWriting or CreateUnnamedForWriting); true when it was removed.
bool RemoveIfAbandoned(const std::string& path);

// Keeps the lock of the file held after the file itself is closed, until ReleaseKeptLock, so a
// complete temporary stays held between its close and its rename. -1 where nothing is kept (the
// system cannot rename a file that is still open).
int KeepLockPastClose(std::FILE* file);
void ReleaseKeptLock(int kept);

}  // namespace qb::platform

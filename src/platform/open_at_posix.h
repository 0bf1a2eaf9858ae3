// Opening a regular file relative to a directory descriptor: shared by the path and the handle
// forms of opening on POSIX systems.
#pragma once
#include <cstdio>
#include <string>

namespace qb::platform {

// As OpenForReading, with the name taken relative to dirFd (AT_FDCWD: the working directory).
std::FILE* OpenForReadingAt(int dirFd, const std::string& name, std::string* whyNot);
// As OpenForAppending, with the name taken relative to dirFd; `extraFlags` are added to the
// open's (O_NOFOLLOW: a link at the name is refused).
std::FILE* OpenForAppendingAt(int dirFd, const std::string& name, std::string* whyNot,
                              int extraFlags = 0);

}  // namespace qb::platform

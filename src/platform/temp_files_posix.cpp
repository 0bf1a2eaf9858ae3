#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/temp_files.h"

namespace qb::platform {

std::FILE* CreateUnnamedForWriting(const std::string& folder) {
#if defined(O_TMPFILE)
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Older systems take the flag for a folder open (EISDIR); file systems without such files say so.
    if (errno == EISDIR || errno == EINVAL || errno == ENOTSUP) errno = EOPNOTSUPP;
    return nullptr;
  }
  // The lock goes with the file, so the name it gets at the end is held as well.
  ::flock(fd, LOCK_EX | LOCK_NB);
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) ::close(fd);
  return f;
#else
  (void)folder;
  errno = EOPNOTSUPP;
  return nullptr;
#endif
}

bool NameUnnamedFile(std::FILE* file, const std::string& path) {
#if defined(__linux__)
  const int fd = ::fileno(file);
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  // Without the right to link by descriptor, the link goes through the descriptor's entry in /proc.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
#else
  (void)file;
  (void)path;
  errno = EOPNOTSUPP;
  return false;
#endif
}

bool RemoveIfAbandoned(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held {}, named {};
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

int KeepLockPastClose(std::FILE* file) { return ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0); }

void ReleaseKeptLock(int kept) {
  if (kept >= 0) ::close(kept);
}

}  // namespace qb::platform

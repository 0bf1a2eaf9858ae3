/*
 * Provides the file services on POSIX calls. Opening to read and opening to append take the same
 * path: look at the name with fstatat, open it without blocking, then let StreamOfRegularFile
 * check the descriptor and wrap it in a stream. Refusals on that path go through Refuse, which
 * sets errno and the reason together. The calls that sync, cut or write through the descriptor
 * empty the stream's buffer first, since the descriptor knows nothing of bytes still held there.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/dir_handle.h"
#include "platform/fs.h"
#include "platform/open_at_posix.h"

namespace qb::platform {

namespace {

std::FILE* Refuse(int error, const char* reason, std::string* whyNot) {
  if (whyNot != nullptr) *whyNot = reason != nullptr ? reason : std::strerror(error);
  // Set last, because making the reason text may itself change errno.
  errno = error;
  return nullptr;
}

// A FIFO, device or socket is refused by its type before it is opened, and again after the open
// (it may have been swapped in between); the open does not wait for a FIFO's writer.
std::FILE* RefuseUnlessRegular(const struct stat& st, std::string* whyNot) {
  if (S_ISDIR(st.st_mode)) return Refuse(EISDIR, nullptr, whyNot);
  return Refuse(EINVAL, kNotRegularFile, whyNot);
}

// The stream of a descriptor opened without blocking, once it is known to be a regular file (it
// is closed otherwise); later reads and writes block as usual.
std::FILE* StreamOfRegularFile(int fd, const char* mode, std::string* whyNot) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = errno;
    ::close(fd);
    return S_ISREG(st.st_mode) ? Refuse(error, nullptr, whyNot) : RefuseUnlessRegular(st, whyNot);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) {
    // Saved before close, which may overwrite it. Until fdopen succeeds the descriptor belongs to
    // this function; afterwards fclose on the stream closes it.
    const int error = errno;
    ::close(fd);
    return Refuse(error, nullptr, whyNot);
  }
  return f;
}

}  // namespace

std::FILE* OpenForReadingAt(int dirFd, const std::string& name, std::string* whyNot) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, 0) != 0) return Refuse(errno, nullptr, whyNot);
  if (!S_ISREG(st.st_mode)) return RefuseUnlessRegular(st, whyNot);
  // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
  // descriptor out of programs started by exec.
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Refuse(errno, nullptr, whyNot);
  return StreamOfRegularFile(fd, "rb", whyNot);
}

std::FILE* OpenForReading(const std::string& path, std::string* whyNot) {
  // AT_FDCWD resolves a relative path against the current directory; an absolute path ignores it.
  return OpenForReadingAt(AT_FDCWD, path, whyNot);
}

std::FILE* OpenForAppending(const std::string& path, std::string* whyNot) {
  return OpenForAppendingAt(AT_FDCWD, path, whyNot);
}

std::FILE* OpenForAppendingAt(int dirFd, const std::string& name, std::string* whyNot,
                              int extraFlags) {
  struct stat st {};
  // When the caller forbids following links, the look must not follow them either, or it would
  // judge the target instead of the link.
  const int lookFlags = (extraFlags & O_NOFOLLOW) != 0 ? AT_SYMLINK_NOFOLLOW : 0;
  // A failed look is no refusal, since O_CREAT may make the missing file. A link seen here is left
  // to openat, which fails on it under O_NOFOLLOW.
  if (::fstatat(dirFd, name.c_str(), &st, lookFlags) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISLNK(st.st_mode)) {
    return RefuseUnlessRegular(st, whyNot);
  }
  const int fd = ::openat(
      dirFd, name.c_str(),
      O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags, 0666);
  if (fd < 0) return Refuse(errno, nullptr, whyNot);
  return StreamOfRegularFile(fd, "ab", whyNot);
}

std::int64_t OpenFileSize(std::FILE* file) {
  struct stat st {};
  // A failure gives 0, the same answer as for an empty file.
  if (::fstat(::fileno(file), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

bool SeekForward(std::FILE* file, std::int64_t count) {
  return ::fseeko(file, static_cast<off_t>(count), SEEK_CUR) == 0;
}

bool SeekTo(std::FILE* file, std::int64_t offset) {
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::vector<DirEntry> ListDirectory(const std::string& dir) {
  std::vector<DirEntry> out;
  if (const auto handle = DirHandle::Open(dir, nullptr)) handle->List(out, nullptr);
  return out;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

PathKind KindOf(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link whose target is gone counts as missing.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISREG(st.st_mode)) return PathKind::RegularFile;
  return S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Other;
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<DirIdentity> IdentityOf(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
  // Inode numbers are unique only within one device, so both are needed to tell directories apart.
  return DirIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string dir = exe.parent_path().string();
  // The parent of /usr/bin/x is "/usr/bin" and gains a separator; the parent of /x is "/" and
  // already has one.
  if (!EndsWithSeparator(dir)) dir += kPathSeparator;
  return dir;
}

// Creating a file in a folder takes both write and search permission.
bool IsWritableDir(const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

std::string DocumentsDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  const std::string docs = std::string(home) + "/Documents";
  // With HOME=/home/u this gives /home/u/Documents if that folder exists, else /home/u.
  return DirectoryExists(docs) ? docs : std::string(home);
}

std::string UserStateDir() {
  // The XDG rules have relative paths ignored; the test for '/' also passes over an empty value.
  if (const char* s = std::getenv("XDG_STATE_HOME"); s != nullptr && *s == '/') {
    return std::string(s) + "/qb5to7/";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/state/qb5to7/";
}

bool MakeDirectories(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking at the result.
  return DirectoryExists(dir);
}

bool SyncFile(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }

bool TruncateFile(std::FILE* file, std::int64_t size) {
  // Flushing after the cut would write old bytes back past the new end. The seek is needed because
  // ftruncate leaves the file offset where it was, and a later write there could leave a gap of
  // zeros.
  return std::fflush(file) == 0 && ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0 &&
         ::fseeko(file, static_cast<off_t>(size), SEEK_SET) == 0;
}

std::int64_t WriteUnbuffered(std::FILE* file, const char* data, std::size_t size) {
  if (std::fflush(file) != 0) return -1;
  // Larger calls were measured to fall into a slow state of the kernel's copy into the page
  // cache; the caller writes the rest in further calls.
  constexpr std::size_t kLargestWriteCall = std::size_t{1} << 20;
  // A 3 MiB request therefore takes at least three calls, and the caller must advance by the count
  // returned.
  size = std::min(size, kLargestWriteCall);
  for (;;) {
    const ssize_t n = ::write(::fileno(file), data, size);
    if (n >= 0) return static_cast<std::int64_t>(n);
    // A signal that arrives before any byte is written gives EINTR, and the same write is simply
    // tried again.
    if (errno != EINTR) return -1;
  }
}

bool SyncFileData(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  for (;;) {
    if (::fdatasync(::fileno(file)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  // rename replaces an existing target in one step, so others see the old file or the new one; it
  // fails across file systems.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// unlink removes a link itself, not its target; the result is dropped.
void RemoveFileQuietly(const std::string& path) { ::unlink(path.c_str()); }

std::string CanonicalPath(const std::string& path) {
  std::error_code ec;
  const auto c = std::filesystem::canonical(path, ec);
  return ec ? std::string() : c.string();
}

}  // namespace qb::platform

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/open_at_posix.h"
#include "platform/output_folder.h"

namespace qb::platform {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#ifdef O_PATH
constexpr int kLookFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;  // also without the right to read
#else
constexpr int kLookFlags = kDirFlags;
#endif

DirIdentity IdentityOfStat(const struct stat& st) {
  return DirIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<DirIdentity> IdentityOfFd(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return IdentityOfStat(st);
}

PathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::RegularFile;
  return S_ISDIR(mode) ? PathKind::Directory : PathKind::Other;
}

// Goes up by "..", which names the real parent whatever link or bind mount led down.
class FdWalk final : public UpwardWalk {
 public:
  explicit FdWalk(int fd) : fd_(fd) {}
  ~FdWalk() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FdWalk(const FdWalk&) = delete;
  FdWalk& operator=(const FdWalk&) = delete;
  std::optional<DirIdentity> Here() override {
    if (fd_ < 0) return std::nullopt;
    return IdentityOfFd(fd_);
  }
  bool Up() override {
    if (fd_ < 0) return false;
    const int up = ::openat(fd_, "..", kLookFlags);
    if (up < 0) return false;
    ::close(fd_);
    fd_ = up;
    return true;
  }

 private:
  int fd_;
};

}  // namespace

std::optional<OutputFolder> OutputFolder::Open(const std::string& path, std::string* whyNot) {
  const char* at = path.empty() ? "." : path.c_str();
  int fd = ::open(at, kDirFlags);
  // A folder that may be written but not read still takes files; only its sweep is left out.
  if (fd < 0 && errno == EACCES) fd = ::open(at, kLookFlags);
  if (fd < 0) {
    if (whyNot != nullptr) *whyNot = std::strerror(errno);
    return std::nullopt;
  }
  return OutputFolder(path, fd);
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

OutputFolder& OutputFolder::operator=(OutputFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<DirIdentity> OutputFolder::Identity() const { return IdentityOfFd(fd_); }

std::unique_ptr<UpwardWalk> OutputFolder::WalkUp() const {
  return std::make_unique<FdWalk>(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
}

bool OutputFolder::StillAtItsPath() const { return true; }

std::optional<EntryInfo> OutputFolder::Look(const std::string& name) const {
  struct stat st {};
  if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return EntryInfo{KindOfMode(st.st_mode), IdentityOfStat(st),
                   static_cast<std::uint64_t>(st.st_nlink)};
}

bool OutputFolder::List(std::vector<DirEntry>& entries) const {
  const int fd = ::openat(fd_, ".", kDirFlags);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const auto info = Look(name);
    entries.push_back(DirEntry{name, info && info->kind == PathKind::Directory});
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  errno = error;
  return error == 0;
}

std::FILE* OutputFolder::CreateUnnamed() const {
#if defined(O_TMPFILE)
  const int fd = ::openat(fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Older systems take the flag for a folder open (EISDIR); file systems without such files say
    // so.
    if (errno == EISDIR || errno == EINVAL || errno == ENOTSUP) errno = EOPNOTSUPP;
    return nullptr;
  }
  // The lock goes with the file, so the name it gets at the end is held as well.
  ::flock(fd, LOCK_EX | LOCK_NB);
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) ::close(fd);
  return f;
#else
  errno = EOPNOTSUPP;
  return nullptr;
#endif
}

std::FILE* OutputFolder::Create(const std::string& name) const {
  const int fd =
      ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // The lock tells the next run's sweep that a living program writes this file. A sweep that took
  // the name between the open and the lock has removed it: then the name counts as taken. Where
  // the file system has no locks the file is written unlocked (and no sweep can remove it).
  struct stat mine {
  }, named{};
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if ((!locked && errno == EWOULDBLOCK) || ::fstat(fd, &mine) != 0 ||
      ::fstatat(fd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
    ::close(fd);
    errno = EEXIST;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) ::close(fd);
  return f;
}

bool OutputFolder::Name(std::FILE* file, const std::string& name) const {
#if defined(__linux__)
  const int fd = ::fileno(file);
  if (::linkat(fd, "", fd_, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  // Without the right to link by descriptor, the link goes through the descriptor's entry in /proc.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), fd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
#else
  (void)file;
  (void)name;
  errno = EOPNOTSUPP;
  return false;
#endif
}

std::FILE* OutputFolder::OpenForAppending(const std::string& name, std::string* whyNot) const {
  return OpenForAppendingAt(fd_, name, whyNot, O_NOFOLLOW);
}

bool OutputFolder::Replace(const std::string& from, const std::string& to) const {
  return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0;
}

void OutputFolder::Remove(const std::string& name) const { ::unlinkat(fd_, name.c_str(), 0); }

bool OutputFolder::RemoveIfAbandoned(const std::string& name) const {
  const int fd =
      ::openat(fd_, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held {
  }, named{};
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(fd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
    removed = ::unlinkat(fd_, name.c_str(), 0) == 0;
  }
  ::close(fd);
  return removed;
}

WithinAnswer StoreFolder::MayBeOneOfItsFiles(std::FILE* file) const {
  struct stat st {};
  if (::fstat(::fileno(file), &st) != 0) return WithinAnswer{Within::Unknown, std::strerror(errno)};
  const EntryInfo info{KindOfMode(st.st_mode), IdentityOfStat(st),
                       static_cast<std::uint64_t>(st.st_nlink)};
  return WithinAnswer{MayBeOneOfItsFiles(info) ? Within::Inside : Within::Outside, {}};
}

}  // namespace qb::platform

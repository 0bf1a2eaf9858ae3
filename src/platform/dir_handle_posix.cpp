#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dir_handle.h"
#include "platform/open_at_posix.h"

namespace qb::platform {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#ifdef O_PATH
constexpr int kLookFlags =
    O_PATH | O_DIRECTORY | O_CLOEXEC;  // enough to look, also without read rights
#else
constexpr int kLookFlags = kDirFlags;
#endif
constexpr int kMaxLinkSteps = 40;  // as the system bounds a chain of links

std::optional<DirIdentity> IdentityOfFd(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return DirIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void Why(std::string* whyNot, int error) {
  if (whyNot != nullptr) *whyNot = std::strerror(error);
}

// Whether the directory or one of its real ancestors is the root; goes up by "..", which names
// the real parent whatever link led down.
bool AncestorsInclude(int fd, const DirIdentity& root) {
  int at = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  std::optional<DirIdentity> here = at >= 0 ? IdentityOfFd(at) : std::nullopt;
  bool found = false;
  while (here) {
    if (*here == root) {
      found = true;
      break;
    }
    const int up = ::openat(at, "..", kLookFlags);
    if (up < 0) break;
    ::close(at);
    at = up;
    const auto parent = IdentityOfFd(at);
    if (!parent || *parent == *here) break;  // the system's root is its own parent
    here = parent;
  }
  if (at >= 0) ::close(at);
  return found;
}

// Opens the directory for listing; one that may be searched but not read (its files can be
// opened by name, it cannot be listed) opens for looking only, so its collection is still read.
int OpenDirectoryAt(int at, const char* name) {
  const int fd = ::openat(at, name, kDirFlags);
  if (fd >= 0 || errno != EACCES || kLookFlags == kDirFlags) return fd;
  if (::faccessat(at, name, X_OK, AT_EACCESS) != 0) {
    errno = EACCES;
    return -1;
  }
  return ::openat(at, name, kLookFlags);
}

}  // namespace

std::optional<DirHandle> DirHandle::Open(const std::string& path, std::string* whyNot) {
  const int fd = OpenDirectoryAt(AT_FDCWD, path.empty() ? "." : path.c_str());
  if (fd < 0) {
    Why(whyNot, errno);
    return std::nullopt;
  }
  return DirHandle(fd);
}

std::optional<DirHandle> DirHandle::OpenChild(const std::string& name, std::string* whyNot) const {
  const int fd = OpenDirectoryAt(fd_, name.c_str());
  if (fd < 0) {
    Why(whyNot, errno);
    return std::nullopt;
  }
  return DirHandle(fd);
}

DirHandle::DirHandle(DirHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DirHandle& DirHandle::operator=(DirHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DirHandle::~DirHandle() {
  if (fd_ >= 0) ::close(fd_);
}

bool DirHandle::List(std::vector<DirEntry>& entries, std::string* whyNot) const {
  const int fd =
      ::openat(fd_, ".", kDirFlags);  // a descriptor of its own: the listing moves its offset
  if (fd < 0) {
    Why(whyNot, errno);
    return false;
  }
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    Why(whyNot, errno);
    ::close(fd);
    return false;
  }
  bool ok = true;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (e == nullptr) {
      if (errno != 0) {
        Why(whyNot, errno);
        ok = false;
      }
      break;
    }
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry{name, false};
    if (e->d_type == DT_DIR) {
      entry.isDirectory = true;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st {};
      entry.isDirectory = ::fstatat(fd_, name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(d);
  return ok;
}

std::optional<DirIdentity> DirHandle::Identity() const { return IdentityOfFd(fd_); }

bool DirHandle::FileExists(const std::string& name) const {
  struct stat st {};
  return !name.empty() && ::fstatat(fd_, name.c_str(), &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

std::optional<std::int64_t> DirHandle::FileSize(const std::string& name) const {
  struct stat st {};
  if (name.empty() || ::fstatat(fd_, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::int64_t> DirHandle::LastChange(const std::string& name) const {
  struct stat st {};
  if (name.empty() || ::fstatat(fd_, name.c_str(), &st, 0) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtime);
}

bool DirHandle::IsLink(const std::string& name) const {
  struct stat st {};
  return ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

bool DirHandle::LeadsInto(const std::string& name, const DirRoot& root) const {
  // Follow the chain of links one step at a time, each target taken relative to the folder of
  // the link that names it; then look at where the last name really lies.
  int at = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (at < 0) return false;
  std::string entry = name;
  bool resolved = false;
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    struct stat st {};
    if (::fstatat(at, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) break;
    if (!S_ISLNK(st.st_mode)) {
      resolved = true;
      break;
    }
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlinkat(at, entry.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
    target.resize(static_cast<std::size_t>(n));
    const std::size_t slash = target.find_last_of('/');
    if (slash != std::string::npos) {
      const std::string folder = slash == 0 ? std::string("/") : target.substr(0, slash);
      const int next = ::openat(at, folder.c_str(), kLookFlags);
      if (next < 0) break;
      ::close(at);
      at = next;
      entry = target.substr(slash + 1);
      if (entry.empty()) entry = ".";
    } else {
      entry = target;
    }
  }
  bool inside = false;
  if (resolved) {
    const int dir = ::openat(at, entry.c_str(), kLookFlags);
    if (dir >= 0) {
      inside = AncestorsInclude(dir, root.identity);  // a directory: it or its ancestors
      ::close(dir);
    } else {
      inside = AncestorsInclude(at, root.identity);  // a file: its folder
    }
  }
  ::close(at);
  return inside;
}

std::FILE* DirHandle::OpenFile(const std::string& name, std::string* whyNot) const {
  return OpenForReadingAt(fd_, name, whyNot);
}

std::optional<DirRoot> RootOf(const std::string& path) {
  auto handle = DirHandle::Open(path);
  if (!handle) return std::nullopt;
  const auto identity = handle->Identity();
  if (!identity) return std::nullopt;
  std::string real = CanonicalPath(path);
  if (!real.empty() && !EndsWithSeparator(real)) real += kPathSeparator;
  return DirRoot{*identity, real};
}

}  // namespace qb::platform

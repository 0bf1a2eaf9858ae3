#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/fs_win.h"
#include "platform/output_folder.h"
#include "platform/win_error.h"
#include "platform/win_text.h"

namespace qb::platform {

namespace {

std::optional<DirIdentity> IdentityOfHandle(HANDLE h, BY_HANDLE_FILE_INFORMATION* out = nullptr) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) {
    SetErrnoFromLastError();
    return std::nullopt;
  }
  if (out != nullptr) *out = info;
  return DirIdentity{info.dwVolumeSerialNumber,
                     static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

// The folder above a whole path, or the path itself at a drive's or a share's root.
std::string ParentOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  const std::size_t i = p.find_last_of("\\/");
  if (i == std::string::npos) return p;
  if (p.starts_with("\\\\")) {
    // \\server\share is the root of a network path: two separators after the leading two.
    std::size_t separators = 0;
    for (std::size_t k = 2; k < p.size(); ++k) separators += p[k] == '\\' || p[k] == '/';
    if (separators <= 1) return p;
    return p.substr(0, i);
  }
  if (i <= 2) return p.substr(0, i + 1);  // "C:\"
  return p.substr(0, i);
}

// Goes up through the folders of a whole path, comparing the identity of each: a folder reached
// through a link or in another letter case has the same identity as by its own name. The path is
// the one the system gives for the open folder, its links resolved; where the system cannot give
// it (Wine past the short limit), the path the folder was opened at, which holds the answer only
// while none of its folders is a link: one that is makes the walk fail.
class PathWalk final : public UpwardWalk {
 public:
  PathWalk(std::string path, std::optional<DirIdentity> mustStartAt)
      : path_(std::move(path)), mustStartAt_(mustStartAt), byText_(mustStartAt.has_value()) {}
  std::optional<DirIdentity> Here() override {
    if (path_.empty()) {
      errno = ENOENT;
      return std::nullopt;
    }
    const std::wstring systemPath = SystemPath(path_);
    // A root has no parent to be wrong about (Wine shows its drives' roots as links).
    if (byText_ && ParentOf(path_) != path_) {
      const DWORD attrs = GetFileAttributesW(systemPath.c_str());
      if (attrs == INVALID_FILE_ATTRIBUTES) {
        SetErrnoFromLastError();
        return std::nullopt;
      }
      if ((attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        errno = ELOOP;  // a link on the way: its parent by name is not its real parent
        return std::nullopt;
      }
    }
    const auto id = IdentityAt(systemPath);
    if (!id) {
      SetErrnoFromLastError();
      return std::nullopt;
    }
    if (mustStartAt_) {
      if (*id != *mustStartAt_) {
        errno = ENOENT;  // the path no longer leads to the folder opened
        return std::nullopt;
      }
      mustStartAt_.reset();
    }
    return id;
  }
  bool Up() override {
    path_ = ParentOf(path_);
    return !path_.empty();
  }

 private:
  std::string path_;
  std::optional<DirIdentity> mustStartAt_;
  bool byText_;
};

}  // namespace

std::optional<OutputFolder> OutputFolder::Open(const std::string& path, std::string* whyNot) {
  std::wstring systemPath = SystemPath(path.empty() ? std::string(".") : path);
  // Held without delete sharing for the run, so no program moves the folder away meanwhile.
  HANDLE h = CreateFileW(systemPath.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const int error = SetErrnoFromLastError();
    if (whyNot != nullptr) *whyNot = std::strerror(error);
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    CloseHandle(h);
    errno = ENOTDIR;
    if (whyNot != nullptr) *whyNot = std::strerror(ENOTDIR);
    return std::nullopt;
  }
  if (!systemPath.empty() && systemPath.back() != L'\\') systemPath += L'\\';
  return OutputFolder(path, std::move(systemPath), h);
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : path_(std::move(other.path_)),
      systemPath_(std::move(other.systemPath_)),
      handle_(std::exchange(other.handle_, nullptr)) {}

OutputFolder& OutputFolder::operator=(OutputFolder&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) CloseHandle(handle_);
    path_ = std::move(other.path_);
    systemPath_ = std::move(other.systemPath_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

OutputFolder::~OutputFolder() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

std::wstring OutputFolder::ChildPath(const std::string& name) const {
  return LongForm(systemPath_ + Widen(name));
}

std::optional<DirIdentity> OutputFolder::Identity() const { return IdentityOfHandle(handle_); }

std::unique_ptr<UpwardWalk> OutputFolder::WalkUp() const {
  std::string real = FinalPathOf(handle_);
  if (!real.empty()) return std::make_unique<PathWalk>(std::move(real), std::nullopt);
  const auto held = Identity();
  if (!held) return std::make_unique<PathWalk>(std::string(), std::nullopt);
  return std::make_unique<PathWalk>(FromSystemPath(systemPath_), held);
}

bool OutputFolder::StillAtItsPath() const {
  const auto held = Identity();
  const auto named = IdentityAt(systemPath_);
  return held && named && *held == *named;
}

std::optional<EntryInfo> OutputFolder::Look(const std::string& name) const {
  HANDLE h =
      CreateFileW(ChildPath(name).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A file another program holds without sharing is still there, and a regular file.
    if (error == ERROR_SHARING_VIOLATION) return EntryInfo{PathKind::RegularFile, {}, 1};
    SetErrnoFromLastError();
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const auto id = IdentityOfHandle(h, &info);
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  if (!id) return std::nullopt;
  EntryInfo entry{PathKind::RegularFile, *id, info.nNumberOfLinks};
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || type != FILE_TYPE_DISK) {
    entry.kind = PathKind::Other;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    entry.kind = PathKind::Directory;
  }
  return entry;
}

bool OutputFolder::List(std::vector<DirEntry>& entries) const {
  if (ListAt(systemPath_, entries)) return true;
  SetErrnoFromLastError();
  return false;
}

// The system has no unnamed files; a named temporary is held by its open handle, which shares no
// deletion, so only one that no program has open can be removed.
std::FILE* OutputFolder::CreateUnnamed() const {
  errno = EOPNOTSUPP;
  return nullptr;
}

std::FILE* OutputFolder::Create(const std::string& name) const {
  const int fd =
      _wopen(ChildPath(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
             _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* f = _fdopen(fd, "wb");
  if (f == nullptr) _close(fd);
  return f;
}

bool OutputFolder::Name(std::FILE* file, const std::string& name) const {
  (void)file;
  (void)name;
  errno = EOPNOTSUPP;
  return false;
}

// The system has no open relative to a folder's handle: the file is opened by its path in the
// folder held, then must be the entry of that name there (no link at the name) while the folder's
// path still leads to the folder held.
std::FILE* OutputFolder::OpenForAppending(const std::string& name, std::string* whyNot) const {
  std::FILE* f = OpenForAppendingAt(ChildPath(name), whyNot);
  if (f == nullptr) return nullptr;
  const auto opened = IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f))));
  const auto named = Look(name);
  if (!opened || !named || named->kind != PathKind::RegularFile || named->identity != *opened ||
      !StillAtItsPath()) {
    std::fclose(f);
    errno = ELOOP;
    if (whyNot != nullptr) *whyNot = std::strerror(ELOOP);
    return nullptr;
  }
  return f;
}

bool OutputFolder::Replace(const std::string& from, const std::string& to) const {
  if (MoveFileExW(ChildPath(from).c_str(), ChildPath(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  SetErrnoFromLastError();
  return false;
}

void OutputFolder::Remove(const std::string& name) const { DeleteFileW(ChildPath(name).c_str()); }

bool OutputFolder::RemoveIfAbandoned(const std::string& name) const {
  const std::wstring path = ChildPath(name);
  const DWORD attrs = GetFileAttributesW(path.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES ||
      (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  return DeleteFileW(path.c_str()) != 0;
}

WithinAnswer StoreFolder::MayBeOneOfItsFiles(std::FILE* file) const {
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  // A pipe or a console is no file of any disk (and has no file ID to ask for).
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK)
    return WithinAnswer{Within::Outside, {}};
  BY_HANDLE_FILE_INFORMATION info{};
  const auto id = IdentityOfHandle(h, &info);
  if (!id) return WithinAnswer{Within::Unknown, std::strerror(errno)};
  const EntryInfo entry{PathKind::RegularFile, *id, info.nNumberOfLinks};
  return WithinAnswer{MayBeOneOfItsFiles(entry) ? Within::Inside : Within::Outside, {}};
}

}  // namespace qb::platform

#include <windows.h>

#include "platform/dir_handle.h"

namespace qb::platform {

namespace {
std::string WithSeparator(std::string dir) {
  if (!EndsWithSeparator(dir)) dir += kPathSeparator;
  return dir;
}
}  // namespace

std::optional<DirHandle> DirHandle::Open(const std::string& path, std::string* whyNot) {
  if (!DirectoryExists(path)) {
    if (whyNot != nullptr) *whyNot = "No such directory";
    return std::nullopt;
  }
  return DirHandle(WithSeparator(path));
}

std::optional<DirHandle> DirHandle::OpenChild(const std::string& name, std::string* whyNot) const {
  return Open(path_ + name, whyNot);
}

DirHandle::DirHandle(DirHandle&& other) noexcept : path_(std::move(other.path_)) {}
DirHandle& DirHandle::operator=(DirHandle&& other) noexcept {
  path_ = std::move(other.path_);
  return *this;
}
DirHandle::~DirHandle() = default;

bool DirHandle::List(std::vector<DirEntry>& entries, std::string* whyNot) const {
  const std::string pattern = path_ + "*";
  WIN32_FIND_DATAA data{};
  HANDLE h = FindFirstFileA(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    if (whyNot != nullptr) *whyNot = "The folder cannot be listed";
    return false;
  }
  FindClose(h);
  auto listed = ListDirectory(path_);
  for (auto& e : listed) entries.push_back(std::move(e));
  return true;
}

std::optional<DirIdentity> DirHandle::Identity() const { return IdentityOf(path_); }

bool DirHandle::FileExists(const std::string& name) const { return platform::FileExists(path_ + name); }

std::optional<std::int64_t> DirHandle::FileSize(const std::string& name) const {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (name.empty() || !GetFileAttributesExA((path_ + name).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

bool DirHandle::IsLink(const std::string& name) const {
  const DWORD attrs = GetFileAttributesA((path_ + name).c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool DirHandle::LeadsInto(const std::string& name, const DirRoot& root) const {
  return IsInside(path_ + name, root.canonicalPath);
}

std::FILE* DirHandle::OpenFile(const std::string& name, std::string* whyNot) const {
  return OpenForReading(path_ + name, whyNot);
}

std::optional<DirRoot> RootOf(const std::string& path) {
  const auto identity = IdentityOf(path);
  if (!identity) return std::nullopt;
  std::string real = CanonicalPath(path);
  if (!real.empty() && !EndsWithSeparator(real)) real += kPathSeparator;
  return DirRoot{*identity, real};
}

}  // namespace qb::platform

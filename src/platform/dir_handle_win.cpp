/*
 * Implements the directory handle on Windows by path: a DirHandle holds just the folder's wide
 * path with its separator, and no system handle stays open. Open and OpenChild check that the path
 * is a folder before storing it. The lookups by name append the entry's name through ChildPath and
 * ask the system afresh, so an answer holds for the moment of the call.
 */
#include <windows.h>

#include "platform/dir_handle.h"
#include "platform/fs_win.h"
#include "platform/win_text.h"

namespace qb::platform {

namespace {
std::wstring WithSeparator(std::wstring dir) {
  // An empty path stays empty, because a lone separator would name the root of the current drive.
  if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  return dir;
}

bool IsFolder(const std::wstring& systemPath) {
  const auto attrs = AttributesAt(systemPath);
  return attrs && (*attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<DirHandle> NoFolder(std::string* whyNot) {
  if (whyNot != nullptr) *whyNot = "No such directory";
  return std::nullopt;
}
}  // namespace

std::wstring DirHandle::ChildPath(const std::string& name) const {
  // Plain joining works because path_ already ends in a separator, which WithSeparator sees to
  // wherever a handle is made from a path.
  return LongForm(path_ + Widen(name));
}

std::optional<DirHandle> DirHandle::Open(const std::string& path, std::string* whyNot) {
  const std::wstring systemPath = SystemPath(path);
  if (!IsFolder(systemPath)) return NoFolder(whyNot);
  return DirHandle(WithSeparator(systemPath));
}

std::optional<DirHandle> DirHandle::OpenChild(const std::string& name, std::string* whyNot) const {
  // The name is one entry of this folder: it is joined as it is, never made whole again.
  const std::wstring child = ChildPath(name);
  if (!IsFolder(child)) return NoFolder(whyNot);
  return DirHandle(WithSeparator(child));
}

DirHandle::DirHandle(DirHandle&& other) noexcept : path_(std::move(other.path_)) {}
DirHandle& DirHandle::operator=(DirHandle&& other) noexcept {
  path_ = std::move(other.path_);
  return *this;
}
DirHandle::~DirHandle() = default;

bool DirHandle::List(std::vector<DirEntry>& entries, std::string* whyNot) const {
  // Collected apart first, so a listing that fails leaves the caller's entries as they were.
  std::vector<DirEntry> listed;
  if (!ListAt(path_, listed)) {
    if (whyNot != nullptr) *whyNot = "The folder cannot be listed";
    return false;
  }
  for (auto& e : listed) entries.push_back(std::move(e));
  return true;
}

std::optional<DirIdentity> DirHandle::Identity() const { return IdentityAt(path_); }

bool DirHandle::FileExists(const std::string& name) const {
  const auto attrs = AttributesAt(ChildPath(name));
  return attrs && (*attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::int64_t> DirHandle::FileSize(const std::string& name) const {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (name.empty() ||
      !GetFileAttributesExW(ChildPath(name).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  // The high half is widened before the shift, which 32 bits could not hold; high 1 and low 5 give
  // 4294967301.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                   data.nFileSizeLow);
}

std::optional<std::int64_t> DirHandle::LastChange(const std::string& name) const {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (name.empty() || !GetFileAttributesExW(ChildPath(name).c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  // A FILETIME counts 100 ns steps from 1601-01-01, 11644473600 seconds before 1970.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime;
  // Ten million steps make a second: 116444736010000000 ticks are 11644473601 seconds, which gives
  // 1. The cast to signed comes before the subtraction so that times before 1970 turn out
  // negative.
  return static_cast<std::int64_t>(ticks / 10000000u) - 11644473600LL;
}

bool DirHandle::IsLink(const std::string& name) const {
  const DWORD attrs = GetFileAttributesW(ChildPath(name).c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool DirHandle::LeadsInto(const std::string& name, const DirRoot& root) const {
  std::string real = CanonicalPathAt(ChildPath(name));
  if (real.empty()) return false;
  if (!EndsWithSeparator(real)) real += kPathSeparator;
  return real.compare(0, root.canonicalPath.size(), root.canonicalPath) == 0;
}

std::FILE* DirHandle::OpenFile(const std::string& name, std::string* whyNot) const {
  return OpenForReadingAt(ChildPath(name), whyNot);
}

std::optional<DirRoot> RootOf(const std::string& path) {
  const auto identity = IdentityOf(path);
  if (!identity) return std::nullopt;
  std::string real = CanonicalPath(path);
  // LeadsInto compares this path as a prefix and relies on the separator.
  if (!real.empty() && !EndsWithSeparator(real)) real += kPathSeparator;
  return DirRoot{*identity, real};
}

}  // namespace qb::platform

// A directory held open while the walk is inside it: its entries are listed, tested and opened
// through it, so neither the depth of the store nor the length of its paths costs more per level.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace qb::platform {

// The data directory as the walk compares with it: its identity and its real path.
struct DirRoot {
  DirIdentity identity;
  std::string canonicalPath;  // with its separator
};

class DirHandle {
 public:
  // The directory at the path, or none with the system's reason in whyNot.
  static std::optional<DirHandle> Open(const std::string& path, std::string* whyNot = nullptr);
  // The subdirectory of that name (a link followed), or none with the reason.
  std::optional<DirHandle> OpenChild(const std::string& name, std::string* whyNot = nullptr) const;

  DirHandle(DirHandle&& other) noexcept;
  DirHandle& operator=(DirHandle&& other) noexcept;
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  ~DirHandle();

  // The entries ("." and ".." left out) in the order the system yields them; false with the
  // reason when the directory cannot be listed to its end.
  bool List(std::vector<DirEntry>& entries, std::string* whyNot = nullptr) const;
  std::optional<DirIdentity> Identity() const;
  // A file of that name that is not a directory, links followed.
  bool FileExists(const std::string& name) const;
  // The size in bytes of the regular file of that name, links followed; none for anything else.
  std::optional<std::int64_t> FileSize(const std::string& name) const;
  // When the entry (links followed) last changed, in seconds since 1970-01-01 UTC; none when it
  // cannot be looked at.
  std::optional<std::int64_t> LastChange(const std::string& name) const;
  // Whether the entry itself is a link.
  bool IsLink(const std::string& name) const;
  // Whether the entry, links resolved, is the root or lies below it.
  bool LeadsInto(const std::string& name, const DirRoot& root) const;
  // The regular file of that name opened for binary reading, as OpenForReading does by path.
  std::FILE* OpenFile(const std::string& name, std::string* whyNot = nullptr) const;

 private:
#ifdef _WIN32
  explicit DirHandle(std::wstring path) : path_(std::move(path)) {}
  // The folder made whole, in the system's wide form, with its separator; an entry's path is
  // this and the entry's name, in the long form once it grows past the short limit.
  std::wstring ChildPath(const std::string& name) const;
  std::wstring path_;
#else
  explicit DirHandle(int fd) : fd_(fd) {}
  int fd_ = -1;
#endif
};

// The data directory's identity and real path; none when it cannot be opened.
std::optional<DirRoot> RootOf(const std::string& path);

}  // namespace qb::platform

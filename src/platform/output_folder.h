// The folder a run writes a file into, opened once at the start: the file, its temporary, the
// temporary's name and the rename are made relative to it, so a link swapped after the start
// changes nothing. Where an output lies is found from the identities of its folder and of the
// folders above it (device and inode; on Windows volume serial and file ID), never from the text
// of a path, so no letter case, bind mount or link makes the store look like another folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace qb::platform {

// What a folder holds under one name, a link not followed (a link counts as Other).
struct EntryInfo {
  PathKind kind = PathKind::Missing;
  DirIdentity identity;     // the device (volume serial) and inode (file ID)
  std::uint64_t links = 0;  // how many names the file has
};

// The walk up from a folder to the root of its file system, one folder at a time.
class UpwardWalk {
 public:
  virtual ~UpwardWalk() = default;
  // The identity of the folder the walk stands in; none with errno set when it cannot be had.
  virtual std::optional<DirIdentity> Here() = 0;
  // Goes to the parent (the root stays the root); false with errno set when it cannot be opened.
  virtual bool Up() = 0;
};

// Whether a folder is the store's folder or lies below it; Unknown when a step of the walk failed
// (the reason is the system's), which a writer takes as inside.
enum class Within { Outside, Inside, Unknown };
struct WithinAnswer {
  Within within = Within::Unknown;
  std::string why;  // for Unknown
};
WithinAnswer FindWithin(UpwardWalk& walk, const DirIdentity& store);

class OutputFolder {
 public:
  // The folder at the path ("" for the current one); none with the system's reason.
  static std::optional<OutputFolder> Open(const std::string& path, std::string* whyNot = nullptr);

  OutputFolder(OutputFolder&& other) noexcept;
  OutputFolder& operator=(OutputFolder&& other) noexcept;
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;
  ~OutputFolder();

  // The path it was opened at, and a name joined to it (for messages and the interrupt's list).
  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const;

  std::optional<DirIdentity> Identity() const;
  // The walk up from this folder.
  std::unique_ptr<UpwardWalk> WalkUp() const;
  // Whether the path it was opened at still leads to it (Windows, where the file calls take
  // paths); always true where every call is made relative to the open folder.
  bool StillAtItsPath() const;

  // The entry of that name, a link not followed; none with errno set (ENOENT: nothing there).
  std::optional<EntryInfo> Look(const std::string& name) const;
  // The entries ("." and ".." left out); false with errno set when they cannot be listed.
  bool List(std::vector<DirEntry>& entries) const;

  // A new file without a name in the folder, opened for binary writing and locked; null with
  // errno set, EOPNOTSUPP where the system or the file system has none.
  std::FILE* CreateUnnamed() const;
  // A new file of that name, opened for binary writing and held by a lock while open; null with
  // errno set (EEXIST when the name is taken).
  std::FILE* Create(const std::string& name) const;
  // Gives a file made by CreateUnnamed a name; false with errno set (EEXIST when it is taken).
  bool Name(std::FILE* file, const std::string& name) const;
  // The regular file of that name opened for binary appending (created when missing), as
  // OpenForAppending does it; a link at the name is refused (the caller resolved the links), so the
  // file opened is the one in this folder. Null with errno set and, when given, the reason.
  std::FILE* OpenForAppending(const std::string& name, std::string* whyNot = nullptr) const;
  // Renames from over to, replacing a file there; false with errno set.
  bool Replace(const std::string& from, const std::string& to) const;
  void Remove(const std::string& name) const;
  // Removes a regular file that no living program holds; true when it was removed.
  bool RemoveIfAbandoned(const std::string& name) const;

 private:
  std::string path_;
#ifdef _WIN32
  OutputFolder(std::string path, std::wstring systemPath, void* handle)
      : path_(std::move(path)), systemPath_(std::move(systemPath)), handle_(handle) {}
  std::wstring ChildPath(const std::string& name) const;
  std::wstring systemPath_;  // whole, with its separator
  void* handle_ = nullptr;   // held without delete sharing, so the folder cannot be moved
#else
  OutputFolder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  int fd_ = -1;
#endif
};

// The data directory, opened once: whether an output folder or an output's existing file may be
// one of its own.
class StoreFolder {
 public:
  // None with the system's reason when it cannot be opened.
  static std::optional<StoreFolder> Open(const std::string& path, std::string* whyNot = nullptr);

  // The folder is the store or lies below it.
  WithinAnswer Holds(const OutputFolder& folder) const;
  // A file with more than one name on the store's device may be one of its files by another name
  // (a hard link); a file of one name there is not.
  bool MayBeOneOfItsFiles(const EntryInfo& file) const;
  // The same for a file that is open (the import log once opened).
  WithinAnswer MayBeOneOfItsFiles(std::FILE* file) const;
  const DirIdentity& Identity() const { return identity_; }
  // The path it was opened at.
  const std::string& Path() const { return folder_.Path(); }

 private:
  explicit StoreFolder(OutputFolder folder, DirIdentity identity)
      : folder_(std::move(folder)), identity_(identity) {}
  OutputFolder folder_;  // held open through the run
  DirIdentity identity_;
};

// Where a file written at the path lands: links followed (a dangling one too: writing through it
// makes its target), so the folder and name are those of the real target.
struct WriteTarget {
  std::string folder;  // "" for the current folder
  std::string name;
  PathKind kind = PathKind::Missing;  // of what the path names, links followed
};
// None with errno set when the links cannot be read to their end.
std::optional<WriteTarget> ResolveForWriting(const std::string& path);

}  // namespace qb::platform

// The file operations a save goes through, each relative to the export's folder opened at the
// start: create (unnamed or named), write, cut back, flush to the device (as it goes and at the
// end), close, name, look at what a name holds, list the folder, rename and remove. The system's
// are the ones in use (the defaults here); a test derives its own to make any of them fail.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/output_folder.h"

namespace qb {

class FileOps {
 public:
  virtual ~FileOps() = default;

  // A new file without a name in the folder, opened for binary writing; null with errno set,
  // EOPNOTSUPP where the system or the file system has none.
  virtual std::FILE* CreateUnnamed(const platform::OutputFolder& folder);
  // A new file opened for binary writing and held by a lock while open; null with errno set
  // (EEXIST when the name is taken).
  virtual std::FILE* Create(const platform::OutputFolder& folder, const std::string& name);
  // Writes from the start of the data and returns how many bytes were taken, which may be fewer
  // than size; -1 with errno set on an error.
  virtual std::int64_t Write(std::FILE* file, const char* data, std::size_t size);
  // Cuts the file back to its first `size` bytes, where writing goes on; false with errno set.
  virtual bool Truncate(std::FILE* file, std::int64_t size);
  // Flushes what the file holds so far to the device while it may still be written on another
  // thread; false with errno set.
  virtual bool SyncSoFar(std::FILE* file);
  // Flushes what is written to the device; false with errno set.
  virtual bool Sync(std::FILE* file);
  // Gives a file made by CreateUnnamed a name; false with errno set (EEXIST when it is taken).
  virtual bool Name(const platform::OutputFolder& folder, std::FILE* file, const std::string& name);
  // Closes the file whatever happens; false with errno set when what it held could not be written.
  virtual bool Close(std::FILE* file);
  // The entries of the folder; false with errno set when it cannot be listed.
  virtual bool List(const platform::OutputFolder& folder, std::vector<platform::DirEntry>& entries);
  // What the name holds, a link not followed; none with errno set (ENOENT: nothing).
  virtual std::optional<platform::EntryInfo> Look(const platform::OutputFolder& folder,
                                                  const std::string& name);
  // Whether the folder's path still leads to the folder opened (see OutputFolder).
  virtual bool StillAtItsPath(const platform::OutputFolder& folder);
  // Renames over an existing file; false with errno set.
  virtual bool Replace(const platform::OutputFolder& folder, const std::string& from,
                       const std::string& to);
  virtual void Remove(const platform::OutputFolder& folder, const std::string& name);
  // Removes a temporary that no living program holds; true when it was removed.
  virtual bool RemoveIfAbandoned(const platform::OutputFolder& folder, const std::string& name);
};

// The operations of the running system.
FileOps& SystemFileOps();

}  // namespace qb

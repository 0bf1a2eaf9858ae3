// The file operations a save goes through: create (unnamed or named), write, cut back, flush to
// the device (as it goes and at the end), close, name, rename and remove. The system's are the ones in use; a test
// puts its own in between to make any of them fail.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace qb {

class FileOps {
 public:
  virtual ~FileOps() = default;

  // A new file without a name in the folder ("" for the current one), opened for binary writing;
  // null with errno set, EOPNOTSUPP where the system or the file system has none.
  virtual std::FILE* CreateUnnamed(const std::string& folder) = 0;
  // A new file opened for binary writing and held by a lock while open; null with errno set
  // (EEXIST when the name is taken).
  virtual std::FILE* Create(const std::string& path) = 0;
  // Writes from the start of the data and returns how many bytes were taken, which may be fewer
  // than size; -1 with errno set on an error.
  virtual std::int64_t Write(std::FILE* file, const char* data, std::size_t size) = 0;
  // Cuts the file back to its first `size` bytes, where writing goes on; false with errno set.
  virtual bool Truncate(std::FILE* file, std::int64_t size) = 0;
  // Flushes what the file holds so far to the device while it may still be written on another
  // thread; false with errno set.
  virtual bool SyncSoFar(std::FILE* file) = 0;
  // Flushes what is written to the device; false with errno set.
  virtual bool Sync(std::FILE* file) = 0;
  // Gives a file made by CreateUnnamed a name; false with errno set (EEXIST when it is taken).
  virtual bool Name(std::FILE* file, const std::string& path) = 0;
  // Closes the file whatever happens; false with errno set when what it held could not be written.
  virtual bool Close(std::FILE* file) = 0;
  // Renames over an existing file; false with errno set.
  virtual bool Replace(const std::string& from, const std::string& to) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Removes a temporary that no living program holds; true when it was removed.
  virtual bool RemoveIfAbandoned(const std::string& path) = 0;
};

// The operations of the running system.
FileOps& SystemFileOps();

}  // namespace qb

// A file opened by path for reading blocks at any offset, from several threads at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/file_ref.h"

namespace qb::platform {

class BlockFile {
 public:
  // Raises FileError naming the path (in the form PathToAnsi gives, as the store's texts are) and
  // the system's reason when the file cannot be opened or is
  // not a regular file.
  explicit BlockFile(const FileRef& file);
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  // The size the file stated when it was opened (0 for files of the system's own folders).
  std::int64_t Size() const { return size_; }
  const std::string& Path() const { return path_; }
  // Reads up to count bytes at offset; returns how many were read (fewer only at the size stated
  // when it was opened, never past it). Raises InOutError when the system fails the read, and
  // when the file ends before that size (it was cut while read).
  std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::int64_t size_ = 0;
  mutable std::mutex lock_;
};

}  // namespace qb::platform

// The file a save writes: a temporary beside the target, renamed over it when complete and
// removed otherwise, so a failed or interrupted save leaves an earlier file as it was.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "export/file_ops.h"

namespace qb {

class TempFile {
 public:
  // Raises FileError naming the target and the system's reason. The operations outlive the file.
  TempFile(const std::string& target, FileOps& files);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Writes all of the data, going on after a write that took only part of it.
  void Write(const char* data, std::size_t size);
  void Write(std::string_view s) { Write(s.data(), s.size()); }
  std::int64_t Written() const { return written_; }
  // Lets the system start writing what is written so far to the device.
  void StartWriteback();
  const std::string& Target() const { return target_; }

  // Flushes to the device, closes and renames over the target.
  void Commit();

 private:
  [[noreturn]] void Fail(const char* what);

  FileOps& files_;
  std::string target_;
  std::string path_;
  std::FILE* file_ = nullptr;
  std::int64_t written_ = 0;
  bool committed_ = false;
};

}  // namespace qb

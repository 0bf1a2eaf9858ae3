// Reading a file by path as a byte stream: buffered, sequential, through the system's own file
// calls.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "common/byte_stream.h"
#include "platform/file_ref.h"

namespace qb::platform {

// The message of a file that ended before the size it stated when opened.
std::string CutWhileReadText(const std::string& path, std::int64_t sizeAtOpen,
                             std::int64_t readable);

// A file opened by path for reading only; buffered, sequential.
class FileStream final : public ByteStream {
 public:
  // Raises FileError naming the path (in the form PathToAnsi gives, as the store's texts are) and
  // the system's reason when the file cannot be opened or
  // is not a regular file (a FIFO, device or socket is never opened in a way that waits), and
  // InOutError when a file that states no size fails its first read. A file that states its size
  // is read as it stood when opened: a read never goes past that size, and one that ends before
  // it (the file was cut while read) raises InOutError saying so.
  explicit FileStream(const std::string& path);
  // The same, opened through the directory handle where the reference holds one.
  explicit FileStream(const FileRef& file);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return position_; }
  std::int64_t Size() const override { return size_; }
  std::int64_t Skip(std::int64_t count) override;
  std::optional<std::string> SizeChange() const override;

 private:
  void ProbeFirstRead();

  // The stream's buffer is ours: without one the C library may keep to the file system's block
  // size (glibc does, whatever size is asked), and the store's files were read 4 KiB a call.
  static constexpr std::size_t kBufferSize = std::size_t{1} << 16;
  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;  // closed before the buffer is freed
  std::string path_;
  std::int64_t position_ = 0;
  std::int64_t size_ = 0;
  bool sizeStated_ = true;  // false for a file that states no size but holds bytes
};

}  // namespace qb::platform

/*
 * Reads blocks at any offset of one open file, limited to the size it stated at opening. A stated
 * size of 0 sets no limit, and reads then run to the file's actual end.
 */
#include "platform/block_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "platform/codepage.h"
#include "platform/dir_handle.h"
#include "platform/file_stream.h"
#include "platform/fs.h"

namespace qb::platform {

BlockFile::BlockFile(const FileRef& file) : path_(file.path) {
  std::string whyNot;
  file_ = file.dir != nullptr ? file.dir->OpenFile(file.name, &whyNot)
                              : OpenForReading(file.path, &whyNot);
  if (file_ == nullptr)
    throw FileError("Cannot open file \"" + PathToAnsi(path_) + "\". " + whyNot);
  size_ = OpenFileSize(file_);
}

BlockFile::~BlockFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t BlockFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
  // A file that states its size is read as it stood when opened.
  if (size_ > 0) {
    // With a size of 100, asking for 50 bytes at 90 gives 10, and at 120 gives 0.
    count = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(count), std::max<std::int64_t>(0, size_ - offset)));
  }
  if (count == 0) return 0;
  // Seek and read share the stream's one position, so another thread must not come between them.
  const std::lock_guard<std::mutex> hold(lock_);
  if (!SeekTo(file_, offset)) {
    const int err = errno;
    throw InOutError("Read error on \"" + PathToAnsi(path_) + "\". " + std::strerror(err));
  }
  const std::size_t got = std::fread(buffer, 1, count, file_);
  if (got < count && std::ferror(file_)) {
    const int err = errno;
    std::clearerr(file_);
    throw InOutError("Read error on \"" + PathToAnsi(path_) + "\". " + std::strerror(err));
  }
  std::clearerr(file_);
  // The count was clamped to the stated size, so a short read means the file has shrunk since.
  if (got < count && size_ > 0)
    throw InOutError(CutWhileReadText(path_, size_, offset + static_cast<std::int64_t>(got)));
  return got;
}

}  // namespace qb::platform

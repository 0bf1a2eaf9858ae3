/*
 * Reads a file in sequence through a C stream and holds it to the size it had when opened. The
 * constructor opens the file, gives the stream its buffer and records the size; a size of 0 leads
 * to a one-byte probe that decides whether the size can be relied on. That decision, kept in
 * sizeStated_, steers Read and SizeChange, while position_ counts the bytes read or skipped.
 */
#include "platform/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "platform/codepage.h"
#include "platform/dir_handle.h"
#include "platform/fs.h"

namespace qb::platform {

std::string CutWhileReadText(const std::string& path, std::int64_t sizeAtOpen,
                             std::int64_t readable) {
  return "The file \"" + PathToAnsi(path) +
         "\" was cut short while it was read: " + std::to_string(sizeAtOpen) +
         " bytes when opened, only " + std::to_string(readable) + " could be read.";
}

FileStream::FileStream(const std::string& path) : FileStream(FileRef{nullptr, {}, path}) {}

FileStream::FileStream(const FileRef& file) : path_(file.path) {
  std::string whyNot;
  file_ = file.dir != nullptr ? file.dir->OpenFile(file.name, &whyNot)
                              : OpenForReading(file.path, &whyNot);
  if (file_ == nullptr)
    throw FileError("Cannot open file \"" + PathToAnsi(path_) + "\". " + whyNot);
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  // setvbuf must come before the first read, and the probe below may already read.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
  size_ = OpenFileSize(file_);
  if (size_ == 0) ProbeFirstRead();
}

void FileStream::ProbeFirstRead() {
  // A file that states no size (the system's own folders) may still hold bytes, or fail to read:
  // one byte is read and put back, so a failing read shows at the open instead of as an empty file.
  const int c = std::fgetc(file_);
  if (c != EOF) {
    std::ungetc(c, file_);
    sizeStated_ = false;
    return;
  }
  if (std::ferror(file_)) {
    // The constructor is still running, so the throw skips the destructor and the file must be
    // closed here; errno is saved first because fclose may change it.
    const int err = errno;
    std::fclose(file_);
    file_ = nullptr;
    throw InOutError("Read error on \"" + PathToAnsi(path_) + "\". " + std::strerror(err));
  }
  // The file is really empty; the end-of-file mark left by the probe is cleared.
  std::clearerr(file_);
}

FileStream::~FileStream() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
  if (sizeStated_) {
    // With size_ 100 and position_ 90, a request for 64 bytes becomes 10; bytes appended since the
    // open are not read.
    count = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(count), std::max<std::int64_t>(0, size_ - position_)));
  }
  if (count == 0) return 0;
  const std::size_t got = std::fread(buffer, 1, count, file_);
  position_ += static_cast<std::int64_t>(got);
  if (got < count && std::ferror(file_)) {
    const int err = errno;
    std::clearerr(file_);
    throw InOutError("Read error on \"" + PathToAnsi(path_) + "\". " + std::strerror(err));
  }
  // If only 4 of those 10 bytes arrive, position_ is 94 and the message gives 100 bytes when
  // opened and 94 readable.
  if (got < count && sizeStated_) throw InOutError(CutWhileReadText(path_, size_, position_));
  return got;
}

std::optional<std::string> FileStream::SizeChange() const {
  if (!sizeStated_) return std::nullopt;
  const std::int64_t now = OpenFileSize(file_);
  if (now == size_) return std::nullopt;
  return "The file \"" + PathToAnsi(path_) +
         "\" changed size while it was read: " + std::to_string(size_) + " bytes when opened, " +
         std::to_string(now) + " now.";
}

std::int64_t FileStream::Skip(std::int64_t count) {
  if (count <= 0) return 0;
  // Seeking past the end of a file succeeds, so the step is limited to the stated size. Without a
  // stated size room is 0, and the base class does the skipping.
  const std::int64_t room = std::max<std::int64_t>(0, size_ - position_);
  const std::int64_t step = std::min(count, room);
  if (step > 0 && SeekForward(file_, step)) {
    position_ += step;
    return step;
  }
  return ByteStream::Skip(count);
}

}  // namespace qb::platform

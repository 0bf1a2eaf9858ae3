#include "export/temp_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/errors.h"

namespace qb {

TempFile::TempFile(const std::string& target, FileOps& files) : files_(files), target_(target) {
  for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
    path_ = target + ".part" + (attempt == 0 ? std::string() : std::to_string(attempt));
    file_ = files_.Create(path_);
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) Fail("Cannot create file");
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

TempFile::~TempFile() {
  if (file_ != nullptr) files_.Close(file_);
  if (!committed_) files_.Remove(path_);
}

void TempFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const std::int64_t n = files_.Write(file_, data, size);
    if (n <= 0) {
      if (n == 0) errno = EIO;  // a write that takes nothing and names no error would never end
      Fail("Cannot write file");
    }
    const auto done = static_cast<std::size_t>(n);
    data += done;
    size -= done;
    written_ += n;
  }
}

void TempFile::StartWriteback() { files_.StartWriteback(file_); }

void TempFile::Commit() {
  if (!files_.Sync(file_)) Fail("Cannot write file");
  if (!files_.Close(std::exchange(file_, nullptr))) Fail("Cannot write file");
  if (!files_.Replace(path_, target_)) Fail("Cannot create file");
  committed_ = true;
}

void TempFile::Fail(const char* what) {
  const int code = errno;  // taken before building the message can touch it
  throw FileError(std::string(what) + " \"" + target_ + "\". " + std::strerror(code));
}

}  // namespace qb

#include "export/temp_file.h"

#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "platform/fs.h"

namespace qb {

TempFile::TempFile(const std::string& target) : target_(target) {
  for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
    path_ = target + ".part" + (attempt == 0 ? std::string() : std::to_string(attempt));
    file_ = platform::CreateForWriting(path_);
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) Fail("Cannot create file");
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

TempFile::~TempFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!committed_) platform::RemoveFileQuietly(path_);
}

void TempFile::Write(const char* data, std::size_t size) {
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) Fail("Cannot write file");
  written_ += static_cast<std::int64_t>(size);
}

void TempFile::StartWriteback() { platform::StartWriteback(file_); }

void TempFile::Commit() {
  if (!platform::SyncFile(file_)) Fail("Cannot write file");
  const int rc = std::fclose(file_);
  file_ = nullptr;
  if (rc != 0) Fail("Cannot write file");
  if (!platform::ReplaceFile(path_, target_)) Fail("Cannot create file");
  committed_ = true;
}

void TempFile::Fail(const char* what) {
  throw EFileError(std::string(what) + " \"" + target_ + "\". " + std::strerror(errno));
}

}  // namespace qb

/*
 * Writes a save into a temporary and puts it in the target's place by a rename. The constructor
 * clears abandoned temporaries and opens a file without a name, or a named one where that is not
 * supported. Write and CutTo shape its contents; Commit then flushes, checks, names, closes and
 * renames, in that order. name_ and committed_ tell the destructor whether there is a temporary to
 * remove, and failed file operations leave their reason in errno for Fail.
 */
#include "export/temp_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/errors.h"
#include "platform/exit_cleanup.h"
#include "platform/temp_files.h"

namespace qb {

namespace {

constexpr int kNameAttempts = 100;

// Whether the name is the base followed by "part" and nothing or digits only.
bool IsTemporaryName(const std::string& name, const std::string& base) {
  // For the base "a.xml", "a.xml.part" and "a.xml.part7" match, but "a.xml.part7.bak" does not, so
  // a user's similar file is not taken for a temporary.
  const std::string prefix = base + ".part";
  if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size()) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

}  // namespace

TempFile::TempFile(ExportTarget target, FileOps& files, platform::FilesLeftBehind* leftBehind)
    : files_(files), leftBehind_(leftBehind), target_(std::move(target)) {
  RemoveAbandoned();
  file_ = files_.CreateUnnamed(*target_.folder);
  // Only EOPNOTSUPP leads to the named temporary; any other error ends the save here.
  if (file_ == nullptr && errno != EOPNOTSUPP) Fail("Cannot create file");
  if (file_ == nullptr) CreateNamed();
  // The buffer has to be set before anything else is done with the stream.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

TempFile::~TempFile() {
  if (file_ != nullptr) files_.Close(file_);
  if (!name_.empty()) {
    // After a commit the temporary has become the target, so there is nothing to remove under
    // name_.
    if (!committed_) files_.Remove(*target_.folder, name_);
    if (leftBehind_ != nullptr) leftBehind_->Forget(target_.folder->PathOf(name_));
  }
  platform::ReleaseKeptLock(keptLock_);
}

std::string TempFile::NameOfAttempt(int attempt) const {
  return target_.name + ".part" + (attempt == 0 ? std::string() : std::to_string(attempt));
}

void TempFile::RemoveAbandoned() {
  std::vector<platform::DirEntry> entries;
  if (!files_.List(*target_.folder, entries)) return;
  for (const platform::DirEntry& e : entries) {
    if (e.isDirectory || !IsTemporaryName(e.name, target_.name)) continue;
    files_.RemoveIfAbandoned(*target_.folder, e.name);
  }
}

void TempFile::CreateNamed() {
  for (int attempt = 0; attempt < kNameAttempts && file_ == nullptr; ++attempt) {
    name_ = NameOfAttempt(attempt);
    file_ = files_.Create(*target_.folder, name_);
    // Only a taken name is worth another attempt; after any other error the loop stops with errno
    // still telling the reason.
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) {
    name_.clear();
    Fail("Cannot create file");
  }
  if (leftBehind_ != nullptr) leftBehind_->Add(target_.folder->PathOf(name_));
}

void TempFile::NameUnnamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NameOfAttempt(attempt);
    if (files_.Name(*target_.folder, file_, name)) {
      // Set only once the name belongs to this file; set earlier, a failure would make the
      // destructor remove a file of that name that is not ours.
      name_ = name;
      if (leftBehind_ != nullptr) leftBehind_->Add(target_.folder->PathOf(name_));
      return;
    }
    if (errno != EEXIST) break;
  }
  Fail("Cannot create file");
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

void TempFile::CutTo(std::int64_t size) {
  if (!files_.Truncate(file_, size)) Fail("Cannot write file");
  written_ = size;
}

bool TempFile::SyncSoFar() {
  if (files_.SyncSoFar(file_)) return true;
  int expected = 0;
  // Keeps the first failure, and as a nonzero code, since 0 means none. errno is separate for each
  // thread, so a commit on another thread can learn the reason only from this copy.
  syncFailure_.compare_exchange_strong(expected, errno != 0 ? errno : EIO);
  return false;
}

void TempFile::Commit() {
  if (!files_.Sync(file_)) Fail("Cannot write file");
  if (const int failure = syncFailure_.load()) {
    errno = failure;
    Fail("Cannot write file");
  }
  if (beforeRename_) beforeRename_();
  CheckTarget();
  if (name_.empty()) NameUnnamed();
  keptLock_ = platform::KeepLockPastClose(file_);  // held until the rename is done
  // file_ is emptied before the result is known, so the destructor does not close the stream a
  // second time when the close fails.
  if (!files_.Close(std::exchange(file_, nullptr))) Fail("Cannot write file");
  if (!files_.Replace(*target_.folder, name_, target_.name)) Fail("Cannot create file");
  // Set last: a failure in any step above leaves it false, and the destructor then removes a
  // temporary that has a name.
  committed_ = true;
}

void TempFile::CheckTarget() {
  // The save replaces a regular file only: never a device, a FIFO, a socket, a link or a folder.
  const auto entry = files_.Look(*target_.folder, target_.name);
  if (!entry && errno != ENOENT) Fail("Cannot create file");
  switch (entry ? entry->kind : platform::PathKind::Missing) {
    case platform::PathKind::Missing:
    case platform::PathKind::RegularFile:
      break;
    case platform::PathKind::Directory:
      // Look succeeded, so errno holds no reason for this refusal and one is passed in.
      Fail("Cannot create file", std::strerror(EISDIR));
    case platform::PathKind::Other:
      Fail("Cannot create file", platform::kNotRegularFile);
  }
  if (!files_.StillAtItsPath(*target_.folder))
    Fail("Cannot create file", "Its folder was moved or replaced while the file was written");
}

void TempFile::Fail(const char* what) {
  const int code = errno;  // taken before building the message can touch it
  Fail(what, std::strerror(code));
}

void TempFile::Fail(const char* what, const std::string& reason) {
  throw FileError(std::string(what) + " \"" + target_.path + "\". " + reason);
}

}  // namespace qb

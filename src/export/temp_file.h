// The file a save writes: a temporary beside the target (in the target's folder opened at the
// start), renamed over it when complete and removed otherwise, so a failed or interrupted save
// leaves an earlier file as it was. Where the system allows, the temporary has no name until it is
// complete, so not even a killed program leaves it behind; otherwise it is named "<target>.part",
// "<target>.part1", ... and held by a lock while written, and a run removes those of its target
// that no living program holds.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "export/export_target.h"
#include "export/file_ops.h"
#include "platform/exit_cleanup.h"

namespace qb {

class TempFile {
 public:
  // Raises FileError naming the target and the system's reason. The operations outlive the file.
  // leftBehind: where a named temporary is listed while it exists, so that a signal that ends the
  // program abruptly removes it (none: not listed).
  TempFile(ExportTarget target, FileOps& files, platform::FilesLeftBehind* leftBehind = nullptr);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Writes all of the data, going on after a write that took only part of it.
  void Write(const char* data, std::size_t size);
  void Write(std::string_view s) { Write(s.data(), s.size()); }
  std::int64_t Written() const { return written_; }
  // Drops everything written after the first `size` bytes; writing goes on there.
  void CutTo(std::int64_t size);
  // Flushes what is written so far to the device, while the writing may go on on another thread;
  // false when that fails, which the commit then reports.
  bool SyncSoFar();

  // Flushes to the device, closes and renames over the target, which must be a regular file or
  // not exist, in a folder its path still leads to.
  void Commit();
  // Called after the flush and before the rename; what it raises ends the commit, and the
  // temporary is removed (a run stopped while the file went to the device).
  void CheckBeforeRename(std::function<void()> check) { beforeRename_ = std::move(check); }

 private:
  // "<name>.part" for the first attempt, "<name>.part<n>" after.
  std::string NameOfAttempt(int attempt) const;
  // Removes the temporaries of this target that a program which has ended left behind; a folder
  // that cannot be listed keeps them (a new temporary takes the next free name).
  void RemoveAbandoned();
  void CreateNamed();
  void NameUnnamed();
  // Refuses a target that is no longer a regular file or nothing, or a folder moved away.
  void CheckTarget();
  [[noreturn]] void Fail(const char* what);
  [[noreturn]] void Fail(const char* what, const std::string& reason);

  FileOps& files_;
  platform::FilesLeftBehind* leftBehind_;
  ExportTarget target_;
  std::string name_;  // the temporary's name in the target's folder; empty while it has none
  std::FILE* file_ = nullptr;
  int keptLock_ = -1;
  std::function<void()> beforeRename_;
  std::int64_t written_ = 0;
  // The error of a failed SyncSoFar: the system may tell a device error once only, so the commit's
  // own flush may not see it again.
  std::atomic<int> syncFailure_{0};
  bool committed_ = false;
};

}  // namespace qb

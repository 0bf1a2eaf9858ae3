/*
 * Keeps a list of file paths behind one mutex, so paths can be added and dropped from different
 * threads until a final sweep deletes what remains.
 */
#include "platform/exit_cleanup.h"

#include <algorithm>

#include "platform/fs.h"

namespace qb::platform {

void FilesLeftBehind::Add(const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  paths_.push_back(path);
}

void FilesLeftBehind::Forget(const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto it = std::find(paths_.begin(), paths_.end(), path);
  // One matching entry goes; an unlisted path changes nothing.
  if (it != paths_.end()) paths_.erase(it);
}

void FilesLeftBehind::RemoveAll() noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  for (const std::string& path : paths_) RemoveFileQuietly(path);
  paths_.clear();
}

}  // namespace qb::platform

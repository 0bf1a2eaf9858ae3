#include "platform/exit_cleanup.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/fs.h"

namespace qb::platform {

namespace {

// Process-wide by nature: whichever thread ends the process must find what the save left open.
struct LeftBehind {
  std::mutex lock;
  std::vector<std::string> paths;
};

LeftBehind& Files() {
  static LeftBehind files;
  return files;
}

}  // namespace

void RemoveAtAbruptEnd(const std::string& path) {
  LeftBehind& f = Files();
  std::lock_guard<std::mutex> guard(f.lock);
  f.paths.push_back(path);
}

void ForgetAtAbruptEnd(const std::string& path) {
  LeftBehind& f = Files();
  std::lock_guard<std::mutex> guard(f.lock);
  const auto it = std::find(f.paths.begin(), f.paths.end(), path);
  if (it != f.paths.end()) f.paths.erase(it);
}

void RemoveFilesLeftBehind() {
  LeftBehind& f = Files();
  std::lock_guard<std::mutex> guard(f.lock);
  for (const std::string& path : f.paths) RemoveFileQuietly(path);
  f.paths.clear();
}

}  // namespace qb::platform

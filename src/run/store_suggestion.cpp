#include "run/store_suggestion.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/fs.h"
#include "reader/directory_walk.h"
#include "reader/sidecar_files.h"

namespace qb {

namespace {

constexpr int kLevelsBelow = 3;
// A large unrelated tree (a home folder, /usr) is not searched to its end.
constexpr int kMostFoldersLookedAt = 2000;

std::string Join(const std::string& folder, const std::string& name) {
  return platform::EndsWithSeparator(folder) ? folder + name : folder + platform::kPathSeparator + name;
}

std::string WithoutSeparator(std::string path) {
  while (path.size() > 1 && platform::EndsWithSeparator(path)) path.pop_back();
  return path;
}

// The folder above, also for a path given relative to the current folder; empty at the top.
std::string ParentOf(const std::string& path) {
  std::string parent = platform::FolderOf(path);
  if (parent.empty()) parent = platform::FolderOf(WithoutSeparator(platform::CanonicalPath(path)));
  return parent == path ? std::string() : parent;
}

bool HoldsCollectionFile(const std::string& folder) {
  for (const auto& e : platform::ListDirectory(folder)) {
    if (!e.isDirectory && AsciiUpper(e.name) == "_COLL.QB4") return true;
  }
  return false;
}

}  // namespace

bool HoldsCollections(const std::string& folder) {
  for (const std::string& name : ListSubdirectories(folder)) {
    if (HoldsCollectionFile(Join(folder, name))) return true;
  }
  return false;
}

std::optional<std::string> SuggestDataDirectory(const std::string& path) {
  const platform::PathKind kind = platform::KindOf(path);
  if (kind == platform::PathKind::RegularFile) {
    const std::string folder = ParentOf(path);
    if (folder.empty()) return std::nullopt;
    if (HoldsCollections(folder)) return folder;
    const std::string parent = ParentOf(folder);
    if (!parent.empty() && HoldsCollections(parent)) return parent;
    return std::nullopt;
  }
  if (kind != platform::PathKind::Directory) return std::nullopt;
  const std::string start = WithoutSeparator(path);
  // Breadth first, so the nearest folder is named; siblings in the walk's order.
  std::deque<std::pair<std::string, int>> queue{{start, 0}};
  int looked = 0;
  while (!queue.empty() && looked < kMostFoldersLookedAt) {
    auto [folder, level] = queue.front();
    queue.pop_front();
    ++looked;
    if (level > 0 && HoldsCollections(folder)) return folder;
    if (level == kLevelsBelow) continue;
    for (const std::string& name : ListSubdirectories(folder)) queue.emplace_back(Join(folder, name), level + 1);
  }
  const std::string parent = ParentOf(start);
  if (!parent.empty() && HoldsCollections(parent)) return parent;
  return std::nullopt;
}

}  // namespace qb

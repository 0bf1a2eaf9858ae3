#include "run/store_suggestion.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/fs.h"
#include "reader/directory_walk.h"
#include "reader/store_census.h"

namespace qb {

namespace {

constexpr int kLevelsBelow = 3;
// A large unrelated tree (a home folder, /usr) is not searched to its end.
constexpr int kMostFoldersLookedAt = 2000;

std::string Join(const std::string& folder, const std::string& name) {
  return platform::EndsWithSeparator(folder) ? folder + name
                                             : folder + platform::kPathSeparator + name;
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

}  // namespace

bool IsCollectionFolder(const std::string& folder) {
  const std::string name = platform::FileNameOf(WithoutSeparator(folder));
  return name.find('.') == std::string::npos && HoldsCollectionFile(folder);
}

std::string StoreRootOf(const std::string& folder) {
  std::string top = WithoutSeparator(folder);
  // A collection folder's parent reads it as one of its collections, up to the folder that is
  // none itself.
  while (IsCollectionFolder(top)) {
    const std::string parent = ParentOf(top);
    if (parent.empty()) break;
    top = WithoutSeparator(parent);
  }
  return top;
}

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
    if (IsCollectionFolder(folder) || HoldsCollections(folder)) return StoreRootOf(folder);
    const std::string parent = ParentOf(folder);
    if (!parent.empty() && HoldsCollections(parent)) return StoreRootOf(parent);
    return std::nullopt;
  }
  if (kind != platform::PathKind::Directory) return std::nullopt;
  const std::string start = WithoutSeparator(path);
  // A collection folder of its own: the whole store it belongs to.
  if (IsCollectionFolder(start)) return StoreRootOf(start);
  // Breadth first, so the nearest folder is named; siblings in the walk's order.
  std::deque<std::pair<std::string, int>> queue{{start, 0}};
  int looked = 0;
  while (!queue.empty() && looked < kMostFoldersLookedAt) {
    auto [folder, level] = queue.front();
    queue.pop_front();
    ++looked;
    if (level > 0 && HoldsCollections(folder)) return StoreRootOf(folder);
    if (level == kLevelsBelow) continue;
    for (const std::string& name : ListSubdirectories(folder))
      queue.emplace_back(Join(folder, name), level + 1);
  }
  const std::string parent = ParentOf(start);
  if (!parent.empty() && HoldsCollections(parent)) return StoreRootOf(parent);
  return std::nullopt;
}

}  // namespace qb

#include "reader/store_size.h"

#include <algorithm>
#include <vector>

#include "reader/directory_walk.h"
#include "reader/sidecar_files.h"

namespace qb {

namespace {

struct SizePass {
  const platform::DirRoot* root;
  std::vector<platform::DirIdentity> path;
  std::int64_t total = 0;

  void Folder(const platform::DirHandle& handle) {
    const auto identity = handle.Identity();
    if (identity) path.push_back(*identity);
    std::vector<platform::DirEntry> entries;
    handle.List(entries);
    for (const std::string& name : SubdirectoryNames(std::move(entries))) {
      auto child = handle.OpenChild(name);
      if (!child) continue;
      const auto childId = child->Identity();
      if (childId && std::find(path.begin(), path.end(), *childId) != path.end()) continue;
      if (root != nullptr && handle.IsLink(name) && !handle.LeadsInto(name, *root)) continue;
      if (Collection(*child)) Folder(*child);
    }
    if (identity) path.pop_back();
  }

  // Adds the folder's collection file and clip data files; false when it holds no collection file.
  bool Collection(const platform::DirHandle& folder) {
    std::vector<platform::DirEntry> entries;
    folder.List(entries);
    bool found = false;
    std::int64_t bytes = 0;
    for (const auto& e : entries) {
      if (e.isDirectory) continue;
      const bool collection = AsciiUpper(e.name) == "_COLL.QB4";
      if (!collection && !IsClipDataFileName(e.name)) continue;
      const auto size = folder.FileSize(e.name);
      if (!size) continue;
      found = found || collection;
      bytes += *size;
    }
    if (found) total += bytes;
    return found;
  }
};

}  // namespace

bool IsClipDataFileName(const std::string& name) {
  const std::string upper = AsciiUpper(name);
  if (upper.size() < 6 || upper.front() != 'D' || !upper.ends_with(".DAT")) return false;
  const std::string digits = upper.substr(1, upper.size() - 5);
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t StoreBytes(const std::string& directory, const platform::DirRoot* root) {
  const auto handle = platform::DirHandle::Open(directory);
  if (!handle) return 0;
  SizePass pass{root, {}, 0};
  pass.Folder(*handle);
  return pass.total;
}

}  // namespace qb

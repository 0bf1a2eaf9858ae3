#include "reader/store_plan.h"

#include <algorithm>
#include <unordered_set>

#include "reader/directory_walk.h"
#include "reader/open_folders.h"
#include "reader/sidecar_files.h"

namespace qb {

namespace {

struct IdentityHash {
  std::size_t operator()(const platform::DirIdentity& id) const {
    return std::hash<std::uint64_t>()(id.inode * 31 + id.device);
  }
};

bool IsCandidate(const std::string& name) {
  return IsClipDataFileName(name) || IsImageFileName(name) ||
         AsciiUpper(name) == kCollectionFileName;
}

// The file of that name as the readers would find it: one that is there and no directory, links
// followed; none otherwise.
std::optional<PlannedFile> PlanFile(const platform::DirHandle& handle, std::string name,
                                    const platform::DirRoot* root) {
  PlannedFile file;
  file.size = handle.FileSize(name);
  if (!file.size && !handle.FileExists(name)) return std::nullopt;
  // Only a link can lead out of a folder the walk entered; its target is resolved only then.
  file.leadsOut = root != nullptr && handle.IsLink(name) && !handle.LeadsInto(name, *root);
  file.key = AsciiUpper(name);
  file.name = std::move(name);
  return file;
}

}  // namespace

PlannedFolder PlanFolder(const platform::DirHandle& handle, const platform::DirRoot* root,
                         bool withFiles) {
  PlannedFolder folder;
  folder.identity = handle.Identity();
  std::vector<platform::DirEntry> entries;
  folder.listed = handle.List(entries, &folder.whyNotListed);
  if (withFiles) {
    for (const auto& e : entries) {
      if (e.isDirectory || !IsCandidate(e.name)) continue;
      if (auto file = PlanFile(handle, e.name, root)) folder.files.push_back(std::move(*file));
    }
    // A folder that may be searched but not read still shows its collection file to one who
    // names it; its other files are looked for by name as the records ask.
    if (!folder.listed) {
      if (auto file = PlanFile(handle, kCollectionFileName, root))
        folder.files.push_back(std::move(*file));
    }
    std::sort(folder.files.begin(), folder.files.end(),
              [](const PlannedFile& a, const PlannedFile& b) {
                return a.key != b.key ? a.key < b.key : a.name < b.name;
              });
  }
  for (auto& name : SubdirectoryNames(std::move(entries)))
    folder.steps.push_back(PlannedStep{std::move(name), PlannedStep::Kind::Entered, 0, {}});
  return folder;
}

StorePlan PlanStore(const std::string& directory, const platform::DirRoot* root,
                    const std::stop_token& stop) {
  StorePlan plan;
  auto handle = platform::DirHandle::Open(directory, &plan.whyNotOpened);
  if (!handle) return plan;
  plan.opened = true;
  plan.folders.push_back(PlanFolder(*handle, root, false));
  std::vector<PlannedFolder>& folders = plan.folders;
  // The folders from the data directory down, each with the next of its steps to take; a folder
  // already on that path (a link back up the tree) is not entered again.
  OpenFolders open(folders, std::move(*handle));
  std::vector<std::size_t> nextStep{0};
  std::unordered_set<platform::DirIdentity, IdentityHash> onPath;
  if (folders[0].identity) onPath.insert(*folders[0].identity);
  std::vector<std::size_t> path{0};
  while (!path.empty()) {
    const std::size_t at = path.back();
    const std::size_t s = nextStep.back()++;
    std::string whyNot;
    const platform::DirHandle* here =
        s < folders[at].steps.size() && !stop.stop_requested() ? open.Deepest(&whyNot) : nullptr;
    if (here == nullptr) {
      // Done, stopped, or the folder is gone since it was entered: the steps not taken are dropped.
      folders[at].steps.resize(std::min(s, folders[at].steps.size()));
      folders[at].end = folders.size();
      if (folders[at].identity) onPath.erase(*folders[at].identity);
      path.pop_back();
      nextStep.pop_back();
      open.Pop();
      continue;
    }
    const std::string name = folders[at].steps[s].name;
    auto child = here->OpenChild(name, &whyNot);
    PlannedStep::Kind kind = PlannedStep::Kind::Entered;
    std::optional<platform::DirIdentity> childId;
    if (!child) {
      kind = PlannedStep::Kind::CannotOpen;
    } else if ((childId = child->Identity()) && onPath.contains(*childId)) {
      kind = PlannedStep::Kind::AlreadyOnPath;
    } else if (root != nullptr && here->IsLink(name) && !here->LeadsInto(name, *root)) {
      // Only a link can lead out of the store; its target is resolved only then.
      kind = PlannedStep::Kind::LeadsOut;
    }
    if (kind != PlannedStep::Kind::Entered) {
      folders[at].steps[s].kind = kind;
      folders[at].steps[s].whyNot = std::move(whyNot);
      continue;
    }
    const std::size_t index = folders.size();
    folders.push_back(PlanFolder(*child, root, true));
    PlannedFolder& planned = folders.back();
    planned.name = name;
    planned.parent = at;
    folders[at].steps[s].folder = index;
    if (planned.CollectionFile() == nullptr) {
      planned.steps.clear();  // a folder without a collection file ends its branch
      planned.end = index + 1;
      continue;
    }
    if (planned.identity) onPath.insert(*planned.identity);
    open.Push(index, std::move(*child));
    path.push_back(index);
    nextStep.push_back(0);
  }
  return plan;
}

}  // namespace qb

#include "reader/open_folders.h"

namespace qb {

OpenFolders::OpenFolders(const std::vector<PlannedFolder>& folders, platform::DirHandle root)
    : folders_(folders) {
  levels_.push_back(Level{0, std::move(root)});
  open_ = 1;
}

void OpenFolders::Push(std::size_t folder, platform::DirHandle handle) {
  levels_.push_back(Level{folder, std::move(handle)});
  ++open_;
  MakeRoom();
}

void OpenFolders::Pop() {
  if (levels_.back().handle) --open_;
  levels_.pop_back();
}

void OpenFolders::MakeRoom() {
  if (open_ <= kMostOpen) return;
  // The deepest half stays open, and the data directory; of the others every second one is
  // closed, so those left open lie ever further apart as the walk goes deeper and opening one
  // again costs few steps from the one above it.
  std::vector<std::size_t> others;
  std::size_t deep = 0;
  for (std::size_t i = levels_.size(); i-- > 1;) {
    if (!levels_[i].handle) continue;
    if (deep < kMostOpen / 2) {
      ++deep;
    } else {
      others.push_back(i);
    }
  }
  for (std::size_t k = 0; k < others.size(); k += 2) {
    levels_[others[k]].handle.reset();
    --open_;
  }
}

const platform::DirHandle* OpenFolders::Deepest(std::string* whyNot) {
  std::size_t at = levels_.size() - 1;
  while (!levels_[at].handle) --at;  // the data directory is never closed
  for (std::size_t i = at + 1; i < levels_.size(); ++i) {
    const PlannedFolder& folder = folders_[levels_[i].folder];
    auto handle = levels_[i - 1].handle->OpenChild(folder.name, whyNot);
    if (!handle) return nullptr;
    if (folder.identity && handle->Identity() != folder.identity) {
      if (whyNot != nullptr) *whyNot = "The folder was replaced while it was read";
      return nullptr;
    }
    levels_[i].handle = std::move(handle);
    ++open_;
    MakeRoom();
  }
  return &*levels_.back().handle;
}

}  // namespace qb

// The folders from the data directory down to the one being walked, of which only a few are held
// open: one open folder per level would run out of the process's open files in a deep store. A
// folder closed to make room is opened again, when it is needed, from the nearest open one above
// it by its names (never by a whole path), and must be the same folder as before.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/dir_handle.h"
#include "reader/store_plan.h"

namespace qb {

class OpenFolders {
 public:
  // The most held open at once: the deepest half of them, the rest spread over the levels above.
  static constexpr std::size_t kMostOpen = 32;

  // The folders of the plan (which may still grow), the data directory (folder 0) open.
  OpenFolders(const std::vector<PlannedFolder>& folders, platform::DirHandle root);

  // Goes down into a folder of the plan that lies in the deepest one.
  void Push(std::size_t folder, platform::DirHandle handle);
  void Pop();
  std::size_t Depth() const { return levels_.size(); }
  // The deepest folder, opened again when it was closed; none, with the reason, when it cannot
  // be opened as the same folder any more.
  const platform::DirHandle* Deepest(std::string* whyNot);

 private:
  struct Level {
    std::size_t folder;
    std::optional<platform::DirHandle> handle;
  };
  void MakeRoom();

  const std::vector<PlannedFolder>& folders_;
  std::vector<Level> levels_;
  std::size_t open_ = 0;
};

}  // namespace qb

// The walk of a data directory: collection directories depth first, each linked to its parent,
// as the store's plan lists them.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/guid.h"
#include "platform/dir_handle.h"
#include "platform/fs.h"
#include "reader/store_plan.h"

namespace qb {

struct ImportContext;
class OpenFolders;

class DirectoryWalk {
 public:
  explicit DirectoryWalk(ImportContext& ctx) : ctx_(ctx) {}

  // Resets the counters, plans the store, reads each collection the plan holds in the plan's
  // order (a collection whose reading fails ends its branch) and appends the two summary lines.
  void ImportFromDirectory(const std::string& directory);

 private:
  // A folder being walked: its collection's ID (the parent of those below it), the length of its
  // path, its next step, and whether a collection below it loaded without an error.
  struct Level {
    std::size_t folder;
    Guid id;
    std::size_t pathLength;
    std::size_t next = 0;
    bool found = false;
  };
  void Walk(const StorePlan& plan, const std::string& directory);
  void BeginLevel(const PlannedFolder& folder, const std::string& path);
  // Takes the deepest level's next step; false when it has none left.
  bool Step(const StorePlan& plan, std::vector<Level>& levels, std::string& path,
            OpenFolders& open);

  ImportContext& ctx_;
  std::optional<platform::DirRoot> root_;  // the data directory: nothing outside it is read
};

// The names of the subdirectories of a directory whose names hold no ".", sorted without ASCII
// letter case (ties by their bytes) so every machine walks them in the same order.
std::vector<std::string> ListSubdirectories(const std::string& directory);
// The same choice and order among entries already listed.
std::vector<std::string> SubdirectoryNames(std::vector<platform::DirEntry> entries);

}  // namespace qb

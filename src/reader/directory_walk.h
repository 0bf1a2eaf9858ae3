// The walk of a data directory: collection directories depth first, each linked to its parent.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/guid.h"
#include "platform/dir_handle.h"
#include "platform/fs.h"

namespace qb {

struct ImportContext;

class DirectoryWalk {
 public:
  explicit DirectoryWalk(ImportContext& ctx) : ctx_(ctx) {}

  // Resets the counters, walks the data directory and appends the two summary lines.
  void ImportFromDirectory(const std::string& directory);
  // Loads each collection in the subdirectories of the directory and walks into those that
  // loaded; true when at least one loaded without an error.
  bool LoadFromDirectory(const Guid& parentId, const std::string& directory);

 private:
  // One level, walked through the handle of the directory (named by the path in lines).
  bool LoadFromHandle(const Guid& parentId, const std::string& directory, const platform::DirHandle& handle);
  // The subdirectory of that name, when the walk may enter it; a line says why it may not.
  std::optional<platform::DirHandle> Enter(const platform::DirHandle& parent, const std::string& name,
                                           const std::string& path);

  ImportContext& ctx_;
  std::optional<platform::DirRoot> root_;      // the data directory: nothing outside it is read
  std::vector<platform::DirIdentity> path_;  // the directories from the data directory down
};

// The names of the subdirectories of a directory whose names hold no ".", sorted without ASCII
// letter case (ties by their bytes) so every machine walks them in the same order.
std::vector<std::string> ListSubdirectories(const std::string& directory);
// The same choice and order among entries already listed.
std::vector<std::string> SubdirectoryNames(std::vector<platform::DirEntry> entries);

}  // namespace qb

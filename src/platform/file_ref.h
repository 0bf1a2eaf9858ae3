// A file named for opening: through the directory handle the walk holds where it has one, else
// by its path. The path names the file in messages either way.
#pragma once
#include <string>

namespace qb::platform {

class DirHandle;

struct FileRef {
  const DirHandle* dir = nullptr;  // none: open by path
  std::string name;                // the name within dir
  std::string path;                // the whole path
};

}  // namespace qb::platform

// Where a version-5 store is searched for when no folder is named: the user's own folders, and
// the places the old program was installed into by this system's ways of running it.
#pragma once
#include <string>
#include <vector>

namespace qb::platform {

struct StorePlace {
  std::string folder;
  int levels = 8;  // how many folder levels below it are searched
};

// Linux and the like: the home folder, the documents, every Wine prefix under the home (~/.wine,
// $WINEPREFIX, ~/.local/share/wineprefixes/*, ~/.PlayOnLinux/wineprefix/*, the bottles of
// ~/.var/app/com.usebottles.bottles/data/bottles/bottles/*). Windows: the user's profile, the
// documents and the top levels of each fixed drive. Only folders that exist; some may lie inside
// others.
std::vector<StorePlace> StorePlaces();

}  // namespace qb::platform

/*
 * Collects candidate folders from the home folder, the documents and the Wine prefixes, then drops
 * the missing ones in one pass at the end. The rest keep the order they were added in, and a
 * folder named twice stays twice.
 */
#include <cstdlib>

#include "platform/fs.h"
#include "platform/store_places.h"

namespace qb::platform {

namespace {

// The folders in the folder, hidden ones too.
void AddEachIn(const std::string& folder, std::vector<StorePlace>& places) {
  for (const auto& e : ListDirectory(folder)) {
    // Only the folder is given, so levels keeps its default of 8.
    if (e.isDirectory) places.push_back({folder + "/" + e.name});
  }
}

}  // namespace

std::vector<StorePlace> StorePlaces() {
  std::vector<StorePlace> places;
  const char* homeVar = std::getenv("HOME");
  const std::string home = homeVar != nullptr ? homeVar : "";
  if (!home.empty()) places.push_back({home});
  const std::string docs = DocumentsDir();
  if (!docs.empty()) places.push_back({docs});
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
    places.push_back({prefix});
  // With an empty home these would turn into paths from the root, such as /.wine.
  if (!home.empty()) {
    places.push_back({home + "/.wine"});
    AddEachIn(home + "/.local/share/wineprefixes", places);
    AddEachIn(home + "/.PlayOnLinux/wineprefix", places);
    AddEachIn(home + "/.var/app/com.usebottles.bottles/data/bottles/bottles", places);
  }
  std::erase_if(places, [](const StorePlace& p) { return !DirectoryExists(p.folder); });
  return places;
}

}  // namespace qb::platform

// The store as a run would read it, without reading a clip: each collection folder of the store's
// plan, in the walk's order, with what its collection file's header holds and the files of its
// folder that the readers may read.
#pragma once
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

namespace qb {

struct ListedCollection {
  std::string folder;      // below the data directory, with the system's separators and a final one
  std::string title;       // as the header holds it (in the ANSI code page)
  std::int32_t clips = 0;  // as the header announces them (none for a negative count)
  std::string whyNotRead;  // not empty: the file could not be read, for this reason
  std::int32_t clipDataFiles = 0;
  std::int32_t imageFiles = 0;  // those the item reader would open (an .emf before its .wmf)
  std::int64_t bytes = 0;       // of the collection file, the clip data and the image files
  std::int64_t lastChange = 0;  // of the newest of its files; 0 when none could be looked at
};

struct StoreListing {
  bool opened = false;  // false: the data directory could not be opened, for whyNotOpened
  std::string whyNotOpened;
  std::vector<ListedCollection> collections;  // none: the run finds no collection file
};

// Plans the store below the data directory (links followed only into it) and reads each
// collection file's header; the data directory's own collection file is never read, as in a run.
// A stop asked for ends it soon, with only the collections listed so far.
StoreListing ListStore(const std::string& dataDirectory, const std::stop_token& stop = {});

}  // namespace qb

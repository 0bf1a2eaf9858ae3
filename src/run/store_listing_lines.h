// The store listing: what a run of a data directory would read, told before anything is read or
// written. One line per collection folder (its folder below the data directory, its title, the
// clips its file announces, its clip data and image files and their size), then the totals.
#pragma once
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "reader/store_listing.h"
#include "run/data_dir_choice.h"

namespace qb {

struct ListedStore {
  std::optional<std::string> refusal;  // the run's own warning: it would read nothing there
  StoreListing listing;
};

// Lists the data directory, or says, as a run would, that it is missing, is no folder, none was
// given, or its folders hold no collection file (with the folder probably meant). A stop asked for
// ends it soon; what it then says is not to be shown.
ListedStore ListDataDirectory(const DataDirChoice& dataDir, const std::stop_token& stop = {});

struct StoreTotals {
  std::int64_t collections = 0;
  std::int64_t clips = 0;  // as the headers announce them
  std::int64_t images = 0;
  std::int64_t bytes = 0;
};

StoreTotals TotalsOf(const StoreListing& listing);

// "12 collections, 4,531 clips, 38 images, 312 MB"
std::string StoreTotalsText(const StoreTotals& totals);

// "  Long-Term/Recipes/  "Recipes": 1 clip, no clip data files, 2 images, 1.2 KB"; a title is
// turned into UTF-8 from the code page and kept on one line.
std::string ListedCollectionLine(const ListedCollection& collection,
                                 const platform::AnsiCodePage& codePage);

// The whole listing: a line naming the data directory, a line per collection, the totals.
std::vector<std::string> StoreListingLines(const std::string& dataDirectory,
                                           const StoreListing& listing,
                                           const platform::AnsiCodePage& codePage);

}  // namespace qb

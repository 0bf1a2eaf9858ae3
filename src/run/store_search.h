// The search for version-5 stores: the folders given (or the usual places) searched a bounded
// number of levels down and for a bounded time, each store found listed once, by its root, with
// what its collection files announce. It only reads.
#pragma once
#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/store_places.h"
#include "reader/store_census.h"

namespace qb {

struct FoundStore {
  std::string root;  // the data directory to convert: the topmost folder of the store
  StoreCensus census;
};

struct StoreSearch {
  std::vector<FoundStore> stores;     // newest change first
  bool stoppedEarly = false;          // the time ran out before every folder was searched
  std::vector<std::string> searched;  // the starting points, in order
};

inline constexpr int kSearchLevels = 8;
inline constexpr std::chrono::seconds kSearchTime{30};

// The usual places (platform::StorePlaces) and the data directory the old program saved.
std::vector<platform::StorePlace> DefaultSearchPlaces();

// Searches each place down to its levels; links are followed only where they lead into the
// place being searched, a folder is searched once, and one that cannot be read is passed over.
// progress is told of each folder entered. A stop asked for ends it as the time limit does, at the
// next folder (stoppedEarly).
StoreSearch FindStores(const std::vector<platform::StorePlace>& places,
                       std::chrono::steady_clock::duration timeLimit = kSearchTime,
                       const std::function<void(const std::string&)>& progress = {},
                       const std::stop_token& stop = {});

// "  3 collections, 8 clips, 41 KB, last changed 2026-12-25 22:05 UTC"
std::string FoundStoreFigures(const FoundStore& store);

// Above the stores found: "2 stores found, the newest first:", "1 store found:".
std::string StoresFoundLine(const StoreSearch& search);

// When none was: "no version-5 store was found in "/home/u", "/media"."
std::string NoStoreFoundText(const StoreSearch& search);

}  // namespace qb

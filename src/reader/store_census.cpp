/*
 * Adds up one listing of the store into totals, and tells from a folder's entries alone whether it
 * holds a collection file.
 */
#include "reader/store_census.h"

#include <algorithm>

#include "platform/fs.h"
#include "reader/sidecar_files.h"
#include "reader/store_listing.h"
#include "reader/store_plan.h"

namespace qb {

StoreCensus CensusOf(const std::string& dataDirectory, const std::stop_token& stop) {
  StoreCensus census;
  for (const ListedCollection& c : ListStore(dataDirectory, stop).collections) {
    ++census.collections;
    census.clips += c.clips;
    census.bytes += c.bytes;
    census.lastChange = std::max(census.lastChange, c.lastChange);
  }
  return census;
}

bool HoldsCollectionFile(const std::string& folder) {
  for (const auto& e : platform::ListDirectory(folder)) {
    // The constant is already upper case, so folding the entry's name suffices: "_coll.qb4"
    // matches.
    if (!e.isDirectory && AsciiUpper(e.name) == kCollectionFileName) return true;
  }
  return false;
}

}  // namespace qb

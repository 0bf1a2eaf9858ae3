// What a store holds as the walk would find it, counted without reading a clip: the collections
// below a data directory, the clips their files' headers announce, the bytes of the files in
// their folders and when the newest of those changed.
#pragma once
#include <cstdint>
#include <stop_token>
#include <string>

namespace qb {

struct StoreCensus {
  std::int32_t collections = 0;
  std::int64_t clips = 0;       // as the collection files' headers announce them
  std::int64_t bytes = 0;       // of the files the run reads (StorePlan::Bytes)
  std::int64_t lastChange = 0;  // seconds since 1970-01-01 UTC; 0 when none could be looked at
};

// The collection folders are those of the store's plan, as the walk reads them; links are
// followed only into the data directory. A folder that cannot be read counts nothing; a stop asked
// for ends the count soon, short of the rest.
StoreCensus CensusOf(const std::string& dataDirectory, const std::stop_token& stop = {});

// Whether the folder holds a collection file (any letter case).
bool HoldsCollectionFile(const std::string& folder);

}  // namespace qb

// Where the benchmark stores put their n-th collection: every third collection is the child of
// the one before it, two levels deep at most, as real stores nest their folders.
#pragma once
#include <string>

namespace qb::bench {

inline std::string NestedCollectionDir(const std::string& root, int collection) {
  if (collection % 3 == 0) return root + "Coll" + std::to_string(collection) + "/";
  return root + "Coll" + std::to_string(collection - collection % 3) + "/" +
         (collection % 3 == 2 ? "Sub" + std::to_string(collection - 1) + "/" : "") + "Sub" +
         std::to_string(collection) + "/";
}

}  // namespace qb::bench

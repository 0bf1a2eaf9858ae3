// A collection: its title, identity, parent and settings (the values of its file's header).
#pragma once
#include <cstdint>
#include <string>

#include "common/guid.h"

namespace qb {

// The member values are those of a new collection; reading a header replaces them.
struct Collection {
  std::string title;
  std::uint8_t lmType = 2;
  std::uint8_t listType = 0;
  std::int32_t sortKey = 1010;
  std::int32_t ilIndex = 1;
  std::int32_t retentionLimit = 200;
  std::int32_t newClipsGo = 1;
  std::uint8_t acceptNewClips = 1;
  std::uint8_t acceptDuplicates = 0;
  std::int32_t sortColumn = -2;
  std::uint8_t sortAscending = 0;
  std::uint8_t favorite = 0;
  Guid id;
  Guid parentId;
};

}  // namespace qb

// A collection: its title, identity, parent and settings (the values of its file's header).
#pragma once
#include <cstdint>
#include <string>

#include "common/guid.h"

namespace qb {

// The member values are those of a new collection; reading a header replaces them.
struct TClipColl {
  std::string Title;
  std::uint8_t LMType = 2;
  std::uint8_t ListType = 0;
  std::int32_t SortKey = 1010;
  std::int32_t ILIndex = 1;
  std::int32_t RetentionLimit = 200;
  std::int32_t NewClipsGo = 1;
  std::uint8_t AcceptNewClips = 1;
  std::uint8_t AcceptDuplicates = 0;
  std::int32_t SortColumn = -2;
  std::uint8_t SortAscending = 0;
  std::uint8_t Favorite = 0;
  TGuid ID;
  TGuid ParentID;
};

}  // namespace qb

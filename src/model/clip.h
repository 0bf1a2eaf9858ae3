// One clip of a collection: its values and its clip-data items.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/guid.h"
#include "model/clip_item.h"

namespace qb {

struct Clip {
  std::int32_t itemNumber = 0;
  // Empty until the items were read; released once the clip was handed on.
  std::unique_ptr<std::vector<std::unique_ptr<ClipItem>>> items;
  std::string title;
  std::string creator;
  DateTime timestamp = 0;
  std::uint8_t clipFlag = 0;
  std::int32_t auxNumber = 0;
  std::int32_t clipDataCount = 0;
  std::int32_t icons = 0;
  std::string sourceUrl;
  std::int32_t locale = 0;
  Guid id;
  Guid collId;
  std::uint8_t hasDataFile = 0;
};

}  // namespace qb

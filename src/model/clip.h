// One clip of a collection: its values. Its clip-data items are handed over one at a time as they
// are read (ImportSink), never held together.
#pragma once
#include <cstdint>
#include <string>

#include "common/datetime.h"
#include "common/guid.h"

namespace qb {

struct Clip {
  std::int32_t itemNumber = 0;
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

// One clip of a collection: its values and its clip-data items.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/guid.h"
#include "model/clip_data.h"

namespace qb {

struct TClipObj {
  std::int32_t ItemNumber = 0;
  // Empty until the items were read; released once the clip was handed on.
  std::unique_ptr<std::vector<std::unique_ptr<TClipData>>> ClipDataList;
  std::string Title;
  std::string Creator;
  TDateTime Timestamp = 0;
  std::uint8_t ClipFlag = 0;
  std::int32_t AuxNumber = 0;
  std::int32_t ClipDataCount = 0;
  std::int32_t Icons = 0;
  std::string SourceURL;
  std::int32_t Locale = 0;
  TGuid ID;
  TGuid CollID;
  std::uint8_t HasDataFile = 0;
};

}  // namespace qb

// One clip of a collection: its record, and its clip-data items inline or from its data file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/byte_stream.h"
#include "common/datetime.h"
#include "common/guid.h"
#include "reader/clip_data.h"

namespace qb {

struct ImportContext;
class SidecarFiles;

class TClipObj {
 public:
  TClipObj(ImportContext& ctx, const std::string& creator, const TGuid& collId, std::int32_t auxNumber);
  ~TClipObj();
  TClipObj(const TClipObj&) = delete;
  TClipObj& operator=(const TClipObj&) = delete;

  // Reads the record at the stream's position and the clip's items. True: export the clip.
  bool ReadRecord(ByteStream& stream, SidecarFiles& sidecars);
  void ClearClipData();

  std::int32_t ItemNumber = 0;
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

 private:
  bool ReadClipData(ByteStream* stream, SidecarFiles& sidecars);
  ImportContext& ctx_;
};

}  // namespace qb

// A collection: its file's header, its settings, and the clip records that follow the header.
#pragma once
#include <cstdint>
#include <string>

#include "common/byte_stream.h"
#include "common/guid.h"

namespace qb {

struct ImportContext;

class TClipColl {
 public:
  explicit TClipColl(ImportContext& ctx);

  // Reads the collection file at the path: writes the collection's element at once, then reads,
  // exports and releases its clips one at a time. Errors of opening, reading or exporting go on
  // to the caller after the file is closed. No file at the path: nothing happens.
  void LoadFromFile(const std::string& path, const std::string& directory);
  void ReadCollection(ByteStream& stream, const std::string& directory);
  void SaveCollToXML();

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
  std::int32_t LoadedClipCount = 0;

 private:
  std::int32_t ReadHeader(ByteStream& stream);  // gives ClipCount
  ImportContext& ctx_;
};

}  // namespace qb

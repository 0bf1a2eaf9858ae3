// One clipboard format of a clip: its record, and its data inline or from an image file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/byte_stream.h"
#include "image/bitmap.h"
#include "image/metafile.h"
#include "reader/data_block.h"

namespace qb {

struct ImportContext;
class SidecarFiles;

inline constexpr std::uint32_t kFormatText = 1;
inline constexpr std::uint32_t kFormatBitmap = 2;
inline constexpr std::uint32_t kFormatMetafilePict = 3;

class TClipData {
 public:
  explicit TClipData(std::int32_t itemNumber) : ItemNumber(itemNumber) {}

  // Reads one item record from the stream's position. True: the item is to be kept. False: it
  // failed and one import-log line says why. Raises EConvertError (a version that is no number)
  // or ERangeError (a negative payload length); those end the clip's item reading.
  bool LoadFromStream(ImportContext& ctx, ByteStream& stream, std::int32_t itemNumber, SidecarFiles& sidecars);

  std::int32_t ItemNumber;
  std::string FormatName;
  std::uint32_t Format = 0;
  std::uint32_t AuxValue = 0;
  std::uint8_t AuxFlag = 1;
  std::unique_ptr<TDataBlock> DataBlock;
  std::unique_ptr<image::TBitmap> BitmapImage;
  std::unique_ptr<image::TMetafile> MetafileImage;

 private:
  bool LoadInline(ByteStream& stream);
  bool LoadImage(std::uint8_t storageType, SidecarFiles& sidecars);
};

}  // namespace qb

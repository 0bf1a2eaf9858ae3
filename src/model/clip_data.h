// One clipboard format of a clip: its values, and its data inline or as an image.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/data_block.h"
#include "image/bitmap.h"
#include "image/metafile.h"

namespace qb {

inline constexpr std::uint32_t kFormatText = 1;
inline constexpr std::uint32_t kFormatBitmap = 2;
inline constexpr std::uint32_t kFormatMetafilePict = 3;

// At most one of the three data members is set; none when the item came without data.
struct TClipData {
  explicit TClipData(std::int32_t itemNumber) : ItemNumber(itemNumber) {}

  std::int32_t ItemNumber;
  std::string FormatName;
  std::uint32_t Format = 0;
  std::uint32_t AuxValue = 0;
  std::uint8_t AuxFlag = 1;
  std::unique_ptr<TDataBlock> DataBlock;
  std::unique_ptr<image::TBitmap> BitmapImage;
  std::unique_ptr<image::TMetafile> MetafileImage;
};

}  // namespace qb

// One clipboard format of a clip: its values, and its data inline or as an image.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "image/bitmap.h"
#include "image/metafile.h"
#include "model/data_block.h"

namespace qb {

inline constexpr std::uint32_t kFormatText = 1;
inline constexpr std::uint32_t kFormatBitmap = 2;
inline constexpr std::uint32_t kFormatMetafilePict = 3;

// At most one of the three data members is set; none when the item came without data.
struct ClipItem {
  explicit ClipItem(std::int32_t number) : itemNumber(number) {}

  std::int32_t itemNumber;
  std::string formatName;
  std::uint32_t format = 0;
  std::uint32_t auxValue = 0;
  std::uint8_t auxFlag = 1;
  std::unique_ptr<DataBlock> dataBlock;
  std::unique_ptr<image::Bitmap> bitmap;
  std::unique_ptr<image::Metafile> metafile;
  std::string imageFile;  // the file the image came from, for messages; empty for inline data
};

}  // namespace qb

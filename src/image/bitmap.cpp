#include "image/bitmap.h"

#include "image/bmp_header.h"
#include "image/bmp_pixels.h"
#include "image/bmp_rle.h"

namespace qb::image {

Bitmap LoadBitmapFromMemory(const std::uint8_t* data, std::size_t size) {
  const LeSpan file(data, size);
  BmpLayout layout = ParseBmpHeaders(file);
  Bitmap bitmap;
  bitmap.width = layout.width;
  bitmap.height = layout.height;
  bitmap.bitsPerPixel = static_cast<std::int32_t>(layout.bitsPerPixel);
  const bool rle = layout.compression == BmpCompression::Rle4 || layout.compression == BmpCompression::Rle8;
  bitmap.pixels = rle ? DecodeBmpRle(layout, file) : DecodeBmpRows(layout, file);
  bitmap.colorTable = std::move(layout.colorTable);
  return bitmap;
}

}  // namespace qb::image

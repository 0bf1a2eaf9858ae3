/*
 * Builds a bitmap from BMP bytes: the headers are parsed into a layout, which then steers the
 * decoding of the pixels. Loading from a file reads it whole and takes the same path.
 */
#include "platform/bitmap.h"

#include "common/errors.h"

#include "platform/bmp_header.h"
#include "platform/bmp_pixels.h"
#include "platform/bmp_rle.h"
#include "platform/image_file.h"

namespace qb {

TBitmap LoadBitmapFromMemory(const std::uint8_t* data, std::size_t size) {
  const LeSpan file(data, size);
  platform::BmpLayout layout = platform::ParseBmpHeaders(file);
  TBitmap bitmap;
  bitmap.width = layout.width;
  bitmap.height = layout.height;
  bitmap.bitsPerPixel = static_cast<std::int32_t>(layout.bitsPerPixel);
  const bool rle = layout.compression == platform::BmpCompression::Rle4 ||
                   layout.compression == platform::BmpCompression::Rle8;
  bitmap.pixels = rle ? platform::DecodeBmpRle(layout, file) : platform::DecodeBmpRows(layout, file);
  // Moved out only after decoding, since the decoders are given the whole layout.
  bitmap.colorTable = std::move(layout.colorTable);
  return bitmap;
}

TBitmap LoadBitmapFromFile(const std::string& path) {
  const std::vector<std::uint8_t> bytes = platform::ReadImageFile(path);
  try {
    return LoadBitmapFromMemory(bytes.data(), bytes.size());
  } catch (const EInvalidImage& e) {
    // The memory loader knows no path, so it is added here; errors from reading the file pass
    // unchanged.
    throw EInvalidImage(std::string(e.what()) + " File: \"" + path + "\"");
  }
}

}  // namespace qb

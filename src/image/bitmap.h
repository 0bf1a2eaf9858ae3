// The bitmap image object: a Windows BMP file loaded into memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qb::image {

class StoredRows;

struct RgbQuad {
  std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
  bool operator==(const RgbQuad&) const = default;
};

struct Bitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;          // always positive; rows are held top to bottom
  std::int32_t bitsPerPixel = 0;    // 1, 4, 8, 16, 24 or 32, as stored in the file
  std::vector<RgbQuad> colorTable;  // the stored entries (may be fewer than 2^bpp)
  // Top-down rows, no padding: one palette index per pixel for 1, 4 and 8 bits per pixel;
  // R, G, B (3 bytes) per pixel for 16 bits and more.
  // Empty when storedRows is set: the rows are then decoded from the file as they are needed.
  std::vector<std::uint8_t> pixels;
  std::shared_ptr<const StoredRows> storedRows;
  bool transparent = false;  // never set for a loaded file
  RgbQuad transparentColor;
};

// Loads the bytes of a whole BMP file. Raises InvalidImageError for data that is not a valid
// bitmap.
Bitmap LoadBitmapFromMemory(const std::uint8_t* data, std::size_t size);

}  // namespace qb::image

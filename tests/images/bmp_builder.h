// Builds small BMP files in memory for the loader's tests.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "image/bitmap.h"

namespace qb::test {

struct BmpSpec {
  std::uint32_t headerSize = 40;
  std::int32_t width = 4;
  std::int32_t height = 2;  // negative: top-down
  std::uint16_t planes = 1;
  std::uint16_t bitsPerPixel = 8;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::int32_t xDensity = 2835, yDensity = 2835;
  std::vector<image::RgbQuad> palette;  // written as stored (3 bytes each for a 12-byte header)
  std::vector<std::uint32_t> masks;     // written after a 40-byte header, or into a longer one
  std::vector<std::uint8_t> pixelData;  // as stored in the file
  std::uint32_t gapBeforePixels = 0;    // unused bytes between the colour table and the pixels
  std::optional<std::uint32_t> pixelOffset, fileSize, imageSize;
};

std::vector<std::uint8_t> BuildBmp(const BmpSpec& spec);

// Stored rows (bottom row first, padded to four bytes) of packed values, from top-down rows of
// one value per pixel: palette indices for up to 8 bits, whole pixel values for 16 and 32 bits,
// and B, G, R bytes (three values per pixel) for 24 bits.
std::vector<std::uint8_t> StoreRows(const std::vector<std::vector<std::uint32_t>>& topDown,
                                    unsigned bitsPerPixel, bool bottomUp = true);

// A palette of n distinct colours.
std::vector<image::RgbQuad> TestPalette(std::size_t n);

}  // namespace qb::test

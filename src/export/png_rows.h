// The scanlines of a PNG image: bitmap rows packed to the PNG's bit depth and filtered.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/bitmap.h"

namespace qb::png {

enum class Filter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// The PNG form of one bitmap's rows.
struct RowFormat {
  std::size_t rowBytes = 0;       // packed bytes of one row, without the filter byte
  std::size_t bytesPerPixel = 1;  // the filters' distance to the left neighbour
  unsigned bitDepth = 8;
  bool indexed = true;
};

RowFormat RowFormatOf(const TBitmap& bitmap);

// Packs row y of the bitmap into rowBytes bytes.
void PackRow(const TBitmap& bitmap, const RowFormat& format, std::size_t y, std::uint8_t* out);

// Writes the filter byte and the filtered row (rowBytes + 1 bytes). prev is the packed row above,
// or null for the first row.
void FilterRow(Filter filter, const RowFormat& format, const std::uint8_t* row, const std::uint8_t* prev,
               std::uint8_t* out);

}  // namespace qb::png

// The scanlines of a PNG image: bitmap rows packed to the PNG's bit depth, each with its filter.
//
// Indexed rows are not filtered (filter None), which suits palette images best. Truecolour rows
// take None, Up or Paeth, as the segment's content asks (png_content.h); the first row of the
// image, with nothing above it, takes Sub in place of Up and Paeth.
#pragma once
#include <cstddef>
#include <cstdint>

#include "image/bitmap.h"

namespace qb::image::png {

// The PNG form of one bitmap's rows.
struct RowFormat {
  std::size_t rowBytes = 0;  // packed bytes of one row, without the filter byte
  unsigned bitDepth = 8;
  bool indexed = true;
};

RowFormat RowFormatOf(const Bitmap& bitmap);

// The filter of a truecolour row; indexed rows are never filtered.
enum class RowFilter { None, Up, Paeth };

// Writes a row in the form of Bitmap::pixels as a scanline: the filter byte and rowBytes
// filtered bytes. above: the row above it, null for the top row (then Sub for Up and Paeth).
void WriteScanline(const RowFormat& format, std::size_t width, const std::uint8_t* row,
                   const std::uint8_t* above, RowFilter filter, std::uint8_t* out);

}  // namespace qb::image::png

// Run-length compressed BMP pixel data (4 and 8 bits per pixel) into top-down index rows.
#pragma once
#include <cstdint>
#include <vector>

#include "common/le_span.h"
#include "image/bmp_header.h"

namespace qb::image {

// Pixels that the data skips (delta moves, early end of line or of bitmap) take index 0. Raises
// InvalidImageError for a run or move beyond the bitmap, data that ends before the last row, and an
// index the colour table lacks.
std::vector<std::uint8_t> DecodeBmpRle(const BmpLayout& layout, const LeSpan& file);

}  // namespace qb::image

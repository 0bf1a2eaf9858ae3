// The pixel data of a BMP file into top-down rows: one palette index per pixel for 1, 4 and
// 8 bits per pixel, R, G, B per pixel for 16 bits and more.
#pragma once
#include <cstdint>
#include <vector>

#include "common/le_span.h"
#include "image/bmp_header.h"

namespace qb::image {

// Uncompressed and bit-field rows. Raises InvalidImageError for an index the colour table lacks.
std::vector<std::uint8_t> DecodeBmpRows(const BmpLayout& layout, const LeSpan& file);

// Widens an n-bit channel value to 8 bits: bit replication below 8 bits, the top 8 bits above.
std::uint8_t WidenChannel(std::uint32_t value, unsigned bits);

}  // namespace qb::image

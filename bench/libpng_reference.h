// The reference encoder of the image benchmarks: libpng with zlib at their default settings.
#pragma once
#include <cstdint>
#include <vector>

#include "image/bitmap.h"

namespace qb::bench {

// A bitmap as PNG by libpng's defaults (compression level 6, or the level given; truecolour rows
// with all five filters chosen row by row, indexed rows at the bitmap's bit depth). Raises
// std::runtime_error on a libpng error.
std::vector<std::uint8_t> LibpngEncode(const image::Bitmap& bitmap, int level = 6);

// The bitmap as a 24-bit bottom-up BMP file, for encoders outside this program.
std::vector<std::uint8_t> BmpFile(const image::Bitmap& bitmap);

}  // namespace qb::bench

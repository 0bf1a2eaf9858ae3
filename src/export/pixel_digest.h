// A digest of the pixels a bitmap shows, to compare with those its PNG decodes to: the red, green
// and blue of each pixel, row by row from the top, through a CRC-32. A palette index beyond the
// colour table shows black, as the PNG's palette is padded.
#pragma once
#include <cstddef>
#include <cstdint>

#include "image/bitmap.h"

namespace qb {

// Raises InvalidImageError as the PNG encoder would, for rows left in a file that no longer
// holds them.
std::uint32_t PixelDigest(const image::Bitmap& bitmap);

// The same digest fed one row of R, G, B bytes at a time.
class PixelDigestBuilder {
 public:
  void Row(const std::uint8_t* rgb, std::size_t bytes);
  std::uint32_t Value() const { return crc_; }

 private:
  std::uint32_t crc_ = 0;
};

}  // namespace qb

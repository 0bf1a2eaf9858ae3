// The pixel data of a BMP file into top-down rows: one palette index per pixel for 1, 4 and
// 8 bits per pixel, R, G, B per pixel for 16 bits and more.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/le_span.h"
#include "image/bmp_header.h"

namespace qb::image {

// Uncompressed and bit-field rows. Raises InvalidImageError for an index the colour table lacks.
std::vector<std::uint8_t> DecodeBmpRows(const BmpLayout& layout, const LeSpan& file);

// Decodes one stored row of an uncompressed or bit-field bitmap at a time.
class BmpRowDecoder {
 public:
  explicit BmpRowDecoder(const BmpLayout& layout);
  ~BmpRowDecoder();
  BmpRowDecoder(const BmpRowDecoder&) = delete;
  BmpRowDecoder& operator=(const BmpRowDecoder&) = delete;

  // Bytes of one decoded row: width for 1 to 8 bits per pixel, 3 x width above.
  std::size_t DecodedRowBytes() const;
  // Decodes the stored row at src into dst. Raises InvalidImageError for an index the colour
  // table lacks.
  void Decode(const std::uint8_t* src, std::uint8_t* dst) const;

 private:
  class Channels;
  const BmpLayout& layout_;
  std::unique_ptr<const Channels> channels_;
};

// Widens an n-bit channel value to 8 bits: bit replication below 8 bits, the top 8 bits above.
std::uint8_t WidenChannel(std::uint32_t value, unsigned bits);

}  // namespace qb::image

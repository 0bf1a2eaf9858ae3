// The headers of a Windows BMP file: file header, DIB header, colour masks and colour table,
// checked and reduced to what the pixel decoders need.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/le_span.h"
#include "image/bitmap.h"

namespace qb::image {

// The most pixels a loaded bitmap may have (16384 x 16384; an 8K screen has an eighth as many).
// Rows are decoded a segment at a time from the data that holds them, so no bitmap is held whole.
inline constexpr std::uint64_t kMaxBitmapPixels = std::uint64_t{1} << 28;
// The longest side a loaded bitmap may have.
inline constexpr std::int64_t kMaxBitmapSide = 65535;

enum class BmpCompression { Rgb, Rle8, Rle4, Bitfields };

// One colour channel of a 16- or 32-bit pixel: the mask's lowest bit and its number of bits.
struct ChannelMask {
  std::uint32_t mask = 0;
  unsigned shift = 0;
  unsigned bits = 0;
};

struct BmpLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive
  bool topDown = false;
  unsigned bitsPerPixel = 0;
  BmpCompression compression = BmpCompression::Rgb;
  ChannelMask red, green, blue;     // 16 and 32 bits per pixel
  std::vector<RgbQuad> colorTable;  // the stored entries (1, 4 and 8 bits per pixel)
  std::size_t pixelOffset = 0;      // where the pixel data starts in the file
};

// Checks the headers of a whole BMP file; raises InvalidImageError saying what is wrong.
BmpLayout ParseBmpHeaders(const LeSpan& file);
// The bytes at the start of a file that hold all its headers and colour table.
inline constexpr std::size_t kBmpHeadBytes = 2048;
// The same from the first bytes of the file only: at least kBmpHeadBytes of them, or all of a
// shorter file.
BmpLayout ParseBmpHeaders(const LeSpan& head, std::uint64_t fileSize);

// Bytes of one stored row of an uncompressed bitmap (padded to a multiple of four).
std::uint64_t BmpStride(std::int32_t width, unsigned bitsPerPixel);

}  // namespace qb::image

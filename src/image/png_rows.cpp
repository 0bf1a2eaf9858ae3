#include "image/png_rows.h"

#include <cstring>

#include "image/png_paeth.h"

namespace qb::image::png {
namespace {

constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kFilterSub = 1;
constexpr std::uint8_t kFilterUp = 2;
constexpr std::uint8_t kFilterPaeth = 4;

// Sub for 3-byte pixels: each byte less the same channel of the pixel to its left. The output
// never overlaps the row, which lets the compiler work on many bytes at once.
void SubFilter(const std::uint8_t* __restrict row, std::size_t n, std::uint8_t* __restrict out) {
  for (std::size_t i = 0; i < 3 && i < n; ++i) out[i] = row[i];
  for (std::size_t i = 3; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - row[i - 3]);
}

// Up: each byte less the one above it.
void UpFilter(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above,
              std::size_t n, std::uint8_t* __restrict out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
}

// Indices of 0 or 1 packed eight to the byte, the leftmost in the high bit; the last byte's unused
// bits are 0. Eight indices at once: as a little-endian number, index k sits at bit 8k, and the
// product with 0x8040201008040201 puts a copy of it at bit 63 - k, with no two copies of other
// indices meeting there or carrying into the top byte.
void PackBits(const std::uint8_t* src, std::size_t width, std::uint8_t* out) {
  const std::size_t whole = width / 8;
  for (std::size_t i = 0; i < whole; ++i) {
    std::uint64_t v = 0;  // one load where the machine is little-endian
    for (unsigned k = 0; k < 8; ++k) v |= std::uint64_t{src[8 * i + k]} << (8 * k);
    out[i] = static_cast<std::uint8_t>((v * 0x8040201008040201u) >> 56);
  }
  if (whole * 8 == width) return;
  std::uint8_t last = 0;
  for (std::size_t x = whole * 8; x < width; ++x)
    last = static_cast<std::uint8_t>(last | src[x] << (7 - x % 8));
  out[whole] = last;
}

}  // namespace

RowFormat RowFormatOf(const Bitmap& b) {
  RowFormat f;
  const auto width = static_cast<std::size_t>(b.width);
  f.indexed = b.bitsPerPixel <= 8;
  f.bitDepth = f.indexed ? static_cast<unsigned>(b.bitsPerPixel) : 8;
  f.rowBytes = f.indexed ? (width * f.bitDepth + 7) / 8 : width * 3;
  return f;
}

void WriteScanline(const RowFormat& f, std::size_t width, const std::uint8_t* row,
                   const std::uint8_t* above, RowFilter filter, std::uint8_t* out) {
  std::uint8_t* o = out + 1;
  if (!f.indexed) {
    if (filter == RowFilter::None) {
      out[0] = kFilterNone;
      std::memcpy(o, row, f.rowBytes);
    } else if (above == nullptr) {
      out[0] = kFilterSub;
      SubFilter(row, f.rowBytes, o);
    } else if (filter == RowFilter::Up) {
      out[0] = kFilterUp;
      UpFilter(row, above, f.rowBytes, o);
    } else {
      out[0] = kFilterPaeth;
      PaethRow(row, above, f.rowBytes, o);
    }
    return;
  }
  out[0] = kFilterNone;
  const std::uint8_t* src = row;
  if (f.bitDepth == 8) {
    std::memcpy(o, src, width);
    return;
  }
  if (f.bitDepth == 4) {
    for (std::size_t i = 0; i < width / 2; ++i)
      o[i] = static_cast<std::uint8_t>(src[2 * i] << 4 | src[2 * i + 1]);
    if (width % 2 != 0) o[width / 2] = static_cast<std::uint8_t>(src[width - 1] << 4);
    return;
  }
  PackBits(src, width, o);
}

}  // namespace qb::image::png

/*
 * Turns bitmap rows into the filtered scanlines of a PNG. RowFormatOf fixes the sizes that PackRow
 * and FilterRow both work by, so one format serves all rows of a bitmap. Each row is packed first
 * and filtered second, and the packed row, not the filtered one, has to be kept as prev for the
 * next.
 */
#include "export/png_rows.h"

#include <cstdlib>
#include <cstring>

namespace qb::png {
namespace {

inline std::uint8_t PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  // The order settles ties, and a decoder has to settle them alike: a 10, b 25, c 20 give p 15 and
  // distances 5, 10, 5, so a wins over c.
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

}  // namespace

RowFormat RowFormatOf(const TBitmap& b) {
  RowFormat f;
  const auto width = static_cast<std::size_t>(b.width);
  if (b.bitsPerPixel <= 8) {
    f.indexed = true;
    f.bitDepth = static_cast<unsigned>(b.bitsPerPixel);
    f.bytesPerPixel = 1;
    // Rounded up to whole bytes: 5 pixels of 2 bits are 10 bits, and (10 + 7) / 8 gives 2.
    f.rowBytes = (width * f.bitDepth + 7) / 8;
  } else {
    f.indexed = false;
    f.bitDepth = 8;
    f.bytesPerPixel = 3;
    f.rowBytes = width * 3;
  }
  return f;
}

void PackRow(const TBitmap& b, const RowFormat& f, std::size_t y, std::uint8_t* out) {
  const auto width = static_cast<std::size_t>(b.width);
  if (!f.indexed || f.bitDepth == 8) {
    std::memcpy(out, b.pixels.data() + y * f.rowBytes, f.rowBytes);
    return;
  }
  const std::uint8_t* src = b.pixels.data() + y * width;
  const unsigned depth = f.bitDepth;
  const unsigned perByte = 8 / depth;
  // The loop only ORs bits in, so old contents would show through; the unused bits of the last
  // byte stay zero.
  std::memset(out, 0, f.rowBytes);
  for (std::size_t x = 0; x < width; ++x) {
    // The leftmost pixel takes the highest bits: at depth 2, x 0 to 3 shift by 6, 4, 2, 0, and x 4
    // starts the next byte. A value wider than depth bits would spill into its left neighbour.
    const unsigned shift = 8 - depth * static_cast<unsigned>(x % perByte + 1);
    out[x / perByte] = static_cast<std::uint8_t>(out[x / perByte] | src[x] << shift);
  }
}

void FilterRow(Filter filter, const RowFormat& f, const std::uint8_t* row, const std::uint8_t* prev,
               std::uint8_t* out) {
  const std::size_t n = f.rowBytes;
  const std::size_t bpp = f.bytesPerPixel;
  if (prev == nullptr && (filter == Filter::Up || filter == Filter::Average || filter == Filter::Paeth)) {
    // Above the first row every byte is zero: Up is None and Paeth is Sub.
    filter = filter == Filter::Up ? Filter::None : filter == Filter::Paeth ? Filter::Sub : filter;
  }
  out[0] = static_cast<std::uint8_t>(filter);
  std::uint8_t* o = out + 1;
  switch (filter) {
    case Filter::None:
      std::memcpy(o, row, n);
      break;
    case Filter::Sub:
      for (std::size_t i = 0; i < n; ++i) o[i] = static_cast<std::uint8_t>(row[i] - (i >= bpp ? row[i - bpp] : 0));
      break;
    case Filter::Up:
      for (std::size_t i = 0; i < n; ++i) o[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
      break;
    case Filter::Average:
      for (std::size_t i = 0; i < n; ++i) {
        const unsigned left = i >= bpp ? row[i - bpp] : 0;
        const unsigned up = prev != nullptr ? prev[i] : 0;
        // The sum is halved before it is cut to a byte: 200 and 100 give 150.
        o[i] = static_cast<std::uint8_t>(row[i] - ((left + up) >> 1));
      }
      break;
    case Filter::Paeth:
      for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int c = i >= bpp ? prev[i - bpp] : 0;
        o[i] = static_cast<std::uint8_t>(row[i] - PaethPredictor(a, prev[i], c));
      }
      break;
  }
}

}  // namespace qb::png

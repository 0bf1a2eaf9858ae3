/*
 * Lays out a BMP in memory in file order: file header, info header, palette, gap, pixels. Sizes
 * and offsets known only later start as zeros and are patched once the bytes before them exist.
 * Optional values in the spec override the computed ones, so a test can make a header disagree
 * with its contents. Pixel data is copied as given, so rows are packed and padded beforehand by
 * StoreRows.
 */
#include "images/bmp_builder.h"

#include "images/le_put.h"

namespace qb::test {

std::vector<std::uint8_t> BuildBmp(const BmpSpec& s) {
  std::vector<std::uint8_t> out{'B', 'M'};
  Put<std::uint32_t>(out, 0);  // file size, set below
  Put<std::uint32_t>(out, 0);  // reserved
  Put<std::uint32_t>(out, 0);  // pixel offset, set below
  const std::size_t header = out.size();
  Put<std::uint32_t>(out, s.headerSize);
  if (s.headerSize == 12) {
    Put(out, static_cast<std::uint16_t>(s.width));
    Put(out, static_cast<std::uint16_t>(s.height));
    Put(out, s.planes);
    Put(out, s.bitsPerPixel);
  } else {
    Put(out, s.width);
    Put(out, s.height);
    Put(out, s.planes);
    Put(out, s.bitsPerPixel);
    Put(out, s.compression);
    Put<std::uint32_t>(out, s.imageSize.value_or(static_cast<std::uint32_t>(s.pixelData.size())));
    Put(out, s.xDensity);
    Put(out, s.yDensity);
    Put(out, s.colorsUsed);
    Put<std::uint32_t>(out, 0);  // important colours
    // The fields above fill exactly 40 bytes; a longer header gets zeros up to its declared size.
    out.resize(header + s.headerSize, 0);
    if (s.headerSize > 40) {
      // Only masks that fit whole are written: a 52-byte header takes three, since a fourth would
      // end at 56.
      for (std::size_t i = 0; i < s.masks.size() && 40 + 4 * i + 4 <= s.headerSize; ++i) {
        PutAt(out, header + 40 + 4 * i, s.masks[i]);
      }
    } else {
      for (std::uint32_t m : s.masks) Put(out, m);
    }
  }
  for (const image::RgbQuad& q : s.palette) {
    out.insert(out.end(), {q.blue, q.green, q.red});
    if (s.headerSize != 12) out.push_back(q.reserved);
  }
  out.resize(out.size() + s.gapBeforePixels, 0);
  // Must run before the pixels are appended, while the size still equals their offset.
  PutAt<std::uint32_t>(out, 10, s.pixelOffset.value_or(static_cast<std::uint32_t>(out.size())));
  out.insert(out.end(), s.pixelData.begin(), s.pixelData.end());
  PutAt<std::uint32_t>(out, 2, s.fileSize.value_or(static_cast<std::uint32_t>(out.size())));
  return out;
}

std::vector<std::uint8_t> StoreRows(const std::vector<std::vector<std::uint32_t>>& topDown,
                                    unsigned bpp, bool bottomUp) {
  std::vector<std::uint8_t> out;
  for (std::size_t r = 0; r < topDown.size(); ++r) {
    const auto& row = topDown[bottomUp ? topDown.size() - 1 - r : r];
    std::vector<std::uint8_t> bytes;
    if (bpp < 8) {
      bytes.assign((row.size() * bpp + 7) / 8, 0);
      for (std::size_t x = 0; x < row.size(); ++x) {
        // The leftmost pixel takes the highest bits: at 4 bpp, x = 0 shifts by 4 and x = 1 by 0.
        const unsigned shift = 8 - bpp * static_cast<unsigned>(x % (8 / bpp) + 1);
        bytes[x * bpp / 8] = static_cast<std::uint8_t>(bytes[x * bpp / 8] | row[x] << shift);
      }
    } else {
      const unsigned width = bpp == 24 ? 1 : bpp / 8;
      for (std::uint32_t v : row) {
        for (unsigned i = 0; i < width; ++i)
          bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
      }
    }
    // Rounds the row up to a multiple of four, so 5 bytes become 8.
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

std::vector<image::RgbQuad> TestPalette(std::size_t n) {
  std::vector<image::RgbQuad> p(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Components wrap at 256, so entries are distinct only up to n = 256.
    p[i] = image::RgbQuad{static_cast<std::uint8_t>(i * 7 + 1), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 13 + 5), 0};
  }
  return p;
}

}  // namespace qb::test

/*
 * Checks the headers of a BMP file and turns them into a layout: size, row order, pixel format,
 * colour masks, colour table and pixel offset. Whatever fails a check is thrown as
 * InvalidImageError, so no partly filled layout is returned. The order of the steps matters: depth
 * and row direction are settled before the compression is read, the compression fixes where the
 * colour table starts, and the table is read once the pixel offset is known to lie at or after
 * that start.
 */
#include "image/bmp_header.h"

#include <bit>
#include <string>

#include "common/errors.h"

namespace qb::image {
namespace {

constexpr std::size_t kFileHeaderSize = 14;

// Compression numbers of the DIB header.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4,
                        kBiPng = 5;

[[noreturn]] void Invalid(const std::string& what) {
  throw InvalidImageError("Invalid bitmap: " + what + ".");
}

ChannelMask MakeMask(std::uint32_t mask, unsigned bitsPerPixel, const char* name) {
  ChannelMask c;
  c.mask = mask;
  if (mask == 0) Invalid(std::string("the ") + name + " colour mask is empty");
  // The test for 32 comes first because shifting a 32-bit value by 32 is undefined.
  if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) {
    Invalid(std::string("the ") + name + " colour mask lies outside the pixel's bits");
  }
  c.shift = static_cast<unsigned>(std::countr_zero(mask));
  c.bits = static_cast<unsigned>(std::popcount(mask));
  // Rebuilds the mask from its lowest bit and its bit count. 0x03E0 has shift 5 and 5 bits, giving
  // 31 << 5 = 0x03E0, which matches; 0x0500 has shift 8 and 2 bits, giving 0x0300, and is refused.
  // The 64-bit one allows for a mask of all 32 bits.
  const std::uint64_t run = ((std::uint64_t{1} << c.bits) - 1) << c.shift;
  if (run != mask) Invalid(std::string("the ") + name + " colour mask is not one run of bits");
  return c;
}

void SetMasks(BmpLayout& b, std::uint32_t r, std::uint32_t g, std::uint32_t bl) {
  b.red = MakeMask(r, b.bitsPerPixel, "red");
  b.green = MakeMask(g, b.bitsPerPixel, "green");
  b.blue = MakeMask(bl, b.bitsPerPixel, "blue");
  if ((r & g) != 0 || (r & bl) != 0 || (g & bl) != 0) Invalid("the colour masks overlap");
}

// Pixels per metre: a ratio beyond this between the two directions is not a picture.
constexpr std::int64_t kMaxDensityRatio = 100;

// The compression and the colour masks; returns where the colour table starts.
std::size_t ReadCompression(const LeSpan& file, std::uint32_t headerSize, std::uint32_t compression,
                            BmpLayout& b) {
  const unsigned bpp = b.bitsPerPixel;
  std::size_t tableStart = kFileHeaderSize + headerSize;
  switch (compression) {
    case kBiRgb:
      b.compression = BmpCompression::Rgb;
      // Uncompressed 16-bit pixels hold five bits a channel and leave the top bit unused. Depths
      // other than 16 and 32 get no masks.
      if (bpp == 16) SetMasks(b, 0x7C00, 0x03E0, 0x001F);
      if (bpp == 32) SetMasks(b, 0xFF0000, 0xFF00, 0xFF);
      break;
    case kBiRle8:
    case kBiRle4:
      b.compression = compression == kBiRle8 ? BmpCompression::Rle8 : BmpCompression::Rle4;
      if (bpp != (compression == kBiRle8 ? 8u : 4u)) {
        Invalid("run-length compression does not fit " + std::to_string(bpp) + " bits per pixel");
      }
      if (b.topDown) Invalid("a run-length compressed bitmap is stored top-down");
      break;
    case kBiBitfields: {
      b.compression = BmpCompression::Bitfields;
      if (bpp != 16 && bpp != 32)
        Invalid("colour masks with " + std::to_string(bpp) + " bits per pixel");
      const std::size_t maskAt =
          kFileHeaderSize + 40;  // after a 40-byte header, or inside a longer one
      // Behind a 40-byte header the masks are extra data and push the colour table from offset 54
      // to 66. A longer header holds them itself at the same offset 54, and its whole length was
      // checked before.
      if (headerSize == 40) {
        if (!file.Holds(maskAt, 12)) Invalid("the file is too short for its colour masks");
        tableStart += 12;
      }
      SetMasks(b, file.At<std::uint32_t>(maskAt), file.At<std::uint32_t>(maskAt + 4),
               file.At<std::uint32_t>(maskAt + 8));
      break;
    }
    default:
      Invalid("unsupported compression " + std::to_string(compression));
  }
  return tableStart;
}

// The stored entries of the colour table (1, 4 and 8 bits per pixel): as many as declared, cut
// to those that fit before the pixel data.
void ReadColorTable(const LeSpan& file, bool core, std::uint32_t colorsUsed, std::size_t tableStart,
                    BmpLayout& b) {
  const unsigned bpp = b.bitsPerPixel;
  const std::uint32_t full = 1u << bpp;
  // A count of 0 stands for the full table, 256 entries at 8 bits; the 12-byte header has no count
  // at all.
  const std::uint32_t declared = (core || colorsUsed == 0) ? full : colorsUsed;
  if (declared > full) {
    Invalid("the colour table has " + std::to_string(declared) + " entries for " +
            std::to_string(bpp) + " bits per pixel");
  }
  const std::size_t entrySize = core ? 3 : 4;
  // The caller has refused a pixel offset before tableStart, so the difference cannot wrap. With
  // 4-byte entries from 54 and pixels at 454 there is room for 100, and a declared 256 is cut to
  // that.
  const std::size_t room = (b.pixelOffset - tableStart) / entrySize;
  const std::size_t stored = declared < room ? declared : room;
  if (stored == 0) Invalid("the colour table is empty");
  b.colorTable.resize(stored);
  for (std::size_t i = 0; i < stored; ++i) {
    const std::uint8_t* e = file.data() + tableStart + i * entrySize;
    // Entries are stored blue, green, red. The fourth byte, which 3-byte entries lack, is ignored
    // and set to 0.
    b.colorTable[i] = RgbQuad{e[0], e[1], e[2], 0};
  }
}

}  // namespace

std::uint64_t BmpStride(std::int32_t width, unsigned bitsPerPixel) {
  // Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes. The width must not be negative, as the cast would make it huge.
  return (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

BmpLayout ParseBmpHeaders(const LeSpan& file) { return ParseBmpHeaders(file, file.size()); }

// The fixed header fields are checked against the span, the stated sizes and the pixel data
// against fileBytes, which may count more bytes than the span holds.
BmpLayout ParseBmpHeaders(const LeSpan& file, std::uint64_t fileBytes) {
  // The extra 4 bytes are the header size field, read before the header's length is known.
  if (!file.Holds(0, kFileHeaderSize + 4)) Invalid("the file is too short for its headers");
  if (file.data()[0] != 'B' || file.data()[1] != 'M')
    Invalid("the file does not begin with \"BM\"");
  const auto fileSize = file.At<std::uint32_t>(2);
  const auto pixelOffset = file.At<std::uint32_t>(10);
  const auto headerSize = file.At<std::uint32_t>(14);
  // Only a stated size above the real one is refused; a smaller one, even 0, passes.
  if (fileSize > fileBytes) Invalid("the file is shorter than its header states");

  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    Invalid("unsupported header size " + std::to_string(headerSize));
  }
  // Covers the fixed reads below: the furthest ends 36 bytes into the header, and the shortest
  // header on that branch has 40.
  if (!file.Holds(kFileHeaderSize, headerSize)) Invalid("the file is too short for its headers");
  const std::size_t h = kFileHeaderSize;

  BmpLayout b;
  // 64 bits wide, so that a height of -2147483648 can be negated further down without overflow.
  std::int64_t width = 0, height = 0;
  std::uint32_t planes = 0, compression = kBiRgb, imageSize = 0, colorsUsed = 0;
  if (core) {
    width = file.At<std::uint16_t>(h + 4);
    height = file.At<std::uint16_t>(h + 6);
    planes = file.At<std::uint16_t>(h + 8);
    b.bitsPerPixel = file.At<std::uint16_t>(h + 10);
  } else {
    width = file.At<std::int32_t>(h + 4);
    height = file.At<std::int32_t>(h + 8);
    planes = file.At<std::uint16_t>(h + 12);
    b.bitsPerPixel = file.At<std::uint16_t>(h + 14);
    compression = file.At<std::uint32_t>(h + 16);
    imageSize = file.At<std::uint32_t>(h + 20);
    const std::int64_t xDensity = file.At<std::int32_t>(h + 24);
    const std::int64_t yDensity = file.At<std::int32_t>(h + 28);
    colorsUsed = file.At<std::uint32_t>(h + 32);
    // Compared only when both are positive. A ratio of exactly 100 to 1 passes, 101 to 1 does not;
    // multiplying in 64 bits avoids both overflow and rounding.
    if (xDensity > 0 && yDensity > 0 &&
        (xDensity > kMaxDensityRatio * yDensity || yDensity > kMaxDensityRatio * xDensity)) {
      Invalid("the pixel densities " + std::to_string(xDensity) + " and " +
              std::to_string(yDensity) + " per metre are out of proportion");
    }
  }

  if (planes != 1) Invalid("the number of planes is " + std::to_string(planes) + ", not 1");
  if (width <= 0) Invalid("the width is " + std::to_string(width));
  if (height == 0) Invalid("the height is 0");
  b.topDown = height < 0;
  if (b.topDown) height = -height;
  if (width > kMaxBitmapSide || height > kMaxBitmapSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxBitmapPixels) {
    Invalid("the size " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  }
  b.width = static_cast<std::int32_t>(width);
  b.height = static_cast<std::int32_t>(height);

  if (compression == kBiJpeg) Invalid("embedded JPEG data is not supported");
  if (compression == kBiPng) Invalid("embedded PNG data is not supported");
  const unsigned bpp = b.bitsPerPixel;
  const bool bppOk =
      core ? (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24)
           : (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
  if (!bppOk) Invalid("unsupported bits per pixel " + std::to_string(bpp));

  // Reads the depth and the row direction from b, so both must be set by now.
  const std::size_t tableStart = ReadCompression(file, headerSize, compression, b);
  // This check and the next keep the unsigned differences pixelOffset - tableStart and fileBytes -
  // pixelOffset from wrapping below.
  if (pixelOffset < tableStart) Invalid("the pixel data offset lies inside the headers");
  if (pixelOffset > fileBytes) Invalid("the pixel data offset lies beyond the end of the file");
  b.pixelOffset = pixelOffset;
  if (imageSize > fileBytes - pixelOffset)
    Invalid("the stated image size exceeds the data in the file");

  if (bpp <= 8) ReadColorTable(file, core, colorsUsed, tableStart, b);

  // The length of run-length data does not follow from width and height, so it is not checked
  // here.
  if (b.compression == BmpCompression::Rgb || b.compression == BmpCompression::Bitfields) {
    // The last row may lack its padding; every pixel must be there.
    const std::uint64_t lastRow = (static_cast<std::uint64_t>(b.width) * bpp + 7) / 8;
    // Full strides for all rows but the last: 5 x 2 pixels of 24 bits need 16 + 15 = 31 bytes. The
    // height is at least 1 here, so height - 1 is not negative.
    const std::uint64_t needed =
        BmpStride(b.width, bpp) * static_cast<std::uint64_t>(b.height - 1) + lastRow;
    if (needed > fileBytes - pixelOffset) Invalid("the pixel data is truncated");
  }
  return b;
}

}  // namespace qb::image

#include "image/bmp_pixels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "common/errors.h"
#include "common/le_fields.h"

namespace qb::image {
namespace {

// Widening of every value of one channel, for masks of up to 16 bits.
class ChannelTable {
 public:
  explicit ChannelTable(const ChannelMask& m) : mask_(m) {
    if (m.bits <= 16) {
      table_.resize(std::size_t{1} << m.bits);
      for (std::uint32_t v = 0; v < table_.size(); ++v) table_[v] = WidenChannel(v, m.bits);
    }
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & mask_.mask) >> mask_.shift;
    return table_.empty() ? WidenChannel(v, mask_.bits) : table_[v];
  }

 private:
  ChannelMask mask_;
  std::vector<std::uint8_t> table_;
};

// Four bytes at p as a little-endian number, and back.
std::uint32_t Load32(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  } else {
    return FromLittleEndian<std::uint32_t>(p);
  }
}
void Store32(std::uint8_t* p, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof v);
  } else {
    const auto b = ToLittleEndian(v);
    std::memcpy(p, b.data(), b.size());
  }
}

void Store64(std::uint8_t* p, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof v);
  } else {
    const auto b = ToLittleEndian(v);
    std::memcpy(p, b.data(), b.size());
  }
}

// B, G, R pixels of `step` bytes (the fourth byte of 4-byte pixels unused) into R, G, B. 3-byte
// pixels go two to a word (B and R of both swapped by two shifts), 4-byte ones one to a word, each
// store's last bytes overwritten by the next; the last pixel byte by byte, so that nothing past
// either row is touched.
void SwapToRgb(const std::uint8_t* src, std::size_t step, std::size_t width, std::uint8_t* dst) {
  if (width == 0) return;
  std::size_t x = 0;
  if (step == 3) {
    for (; x + 3 < width; x += 2) {
      const std::uint64_t v = Load64(src + 3 * x);
      Store64(dst + 3 * x, (v & 0x0000FF0000FF00u) | (v >> 16 & 0x000000FF0000FFu) |
                               (v << 16 & 0xFF0000FF0000u));
    }
  }
  for (; x + 1 < width; ++x) {
    const std::uint32_t v = Load32(src + step * x);
    Store32(dst + 3 * x, (v >> 16 & 0xFFu) | (v & 0xFF00u) | (v & 0xFFu) << 16);
  }
  const std::size_t last = width - 1;
  dst[3 * last] = src[step * last + 2];
  dst[3 * last + 1] = src[step * last + 1];
  dst[3 * last + 2] = src[step * last];
}

// Masks of 8 bits each in the places of B, G, R: the rows' bytes in that order.
bool PlainBgr(const BmpLayout& b) {
  return b.red.mask == 0xFF0000u && b.green.mask == 0xFF00u && b.blue.mask == 0xFFu;
}

// The eight indices of a 1-bit byte, most significant bit first, as eight bytes in memory order.
constexpr std::array<std::uint64_t, 256> kBitsToBytes = [] {
  std::array<std::uint64_t, 256> t{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::array<std::uint8_t, 8> bytes{};
    for (unsigned k = 0; k < 8; ++k) bytes[k] = static_cast<std::uint8_t>((byte >> (7 - k)) & 1u);
    t[byte] = std::bit_cast<std::uint64_t>(bytes);
  }
  return t;
}();

// One index per pixel from rows packed 1, 4 or 8 bits to the pixel, leftmost pixel in the high
// bits.
void IndexRow(const std::uint8_t* src, unsigned bpp, std::size_t width, std::uint8_t* out) {
  if (bpp == 8) {
    std::memcpy(out, src, width);
    return;
  }
  if (bpp == 4) {
    for (std::size_t i = 0; i < width / 2; ++i) {
      out[2 * i] = static_cast<std::uint8_t>(src[i] >> 4);
      out[2 * i + 1] = static_cast<std::uint8_t>(src[i] & 0x0Fu);
    }
    if (width % 2 != 0) out[width - 1] = static_cast<std::uint8_t>(src[width / 2] >> 4);
    return;
  }
  const std::size_t whole = width / 8;
  for (std::size_t i = 0; i < whole; ++i) std::memcpy(out + 8 * i, &kBitsToBytes[src[i]], 8);
  for (std::size_t x = whole * 8; x < width; ++x)
    out[x] = static_cast<std::uint8_t>((src[whole] >> (7 - x % 8)) & 1u);
}

// Raises InvalidImageError for the first index of the row that the colour table lacks.
void CheckIndices(const std::uint8_t* row, std::size_t width, std::size_t entries) {
  if (entries >= 256) return;
  std::uint8_t highest = 0;
  for (std::size_t x = 0; x < width; ++x) highest = std::max(highest, row[x]);
  if (highest < entries) return;
  const std::uint8_t* bad =
      std::find_if(row, row + width, [entries](std::uint8_t v) { return v >= entries; });
  throw InvalidImageError("Invalid bitmap: pixel index " + std::to_string(*bad) +
                          " is not in the colour table of " + std::to_string(entries) +
                          " entries.");
}

}  // namespace

std::uint8_t WidenChannel(std::uint32_t value, unsigned bits) {
  if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
  std::uint32_t wide = value;
  unsigned have = bits;
  while (have < 8) {
    wide = (wide << bits) | value;
    have += bits;
  }
  return static_cast<std::uint8_t>(wide >> (have - 8));
}

class BmpRowDecoder::Channels {
 public:
  explicit Channels(const BmpLayout& b) : red(b.red), green(b.green), blue(b.blue) {}
  ChannelTable red, green, blue;
};

BmpRowDecoder::BmpRowDecoder(const BmpLayout& layout) : layout_(layout) {
  if (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32)
    channels_ = std::make_unique<const Channels>(layout);
}

BmpRowDecoder::~BmpRowDecoder() = default;

std::size_t BmpRowDecoder::DecodedRowBytes() const {
  return static_cast<std::size_t>(layout_.width) * (layout_.bitsPerPixel <= 8 ? 1 : 3);
}

void BmpRowDecoder::Decode(const std::uint8_t* src, std::uint8_t* dst) const {
  const BmpLayout& b = layout_;
  const auto width = static_cast<std::size_t>(b.width);
  switch (b.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
      IndexRow(src, b.bitsPerPixel, width, dst);
      CheckIndices(dst, width, b.colorTable.size());
      break;
    case 24:
      SwapToRgb(src, 3, width, dst);
      break;
    default: {
      if (b.bitsPerPixel == 32 && PlainBgr(b)) {
        SwapToRgb(src, 4, width, dst);
        break;
      }
      const std::size_t bytes = b.bitsPerPixel / 8;
      const Channels& c = *channels_;
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t pixel = bytes == 2 ? FromLittleEndian<std::uint16_t>(src + 2 * x)
                                               : FromLittleEndian<std::uint32_t>(src + 4 * x);
        dst[3 * x] = c.red(pixel);
        dst[3 * x + 1] = c.green(pixel);
        dst[3 * x + 2] = c.blue(pixel);
      }
    }
  }
}

std::vector<std::uint8_t> DecodeBmpRows(const BmpLayout& b, const LeSpan& file) {
  const auto height = static_cast<std::size_t>(b.height);
  const std::size_t stride = static_cast<std::size_t>(BmpStride(b.width, b.bitsPerPixel));
  const BmpRowDecoder decoder(b);
  const std::size_t rowBytes = decoder.DecodedRowBytes();
  std::vector<std::uint8_t> out(rowBytes * height);
  const std::uint8_t* data = file.data() + b.pixelOffset;
  for (std::size_t row = 0; row < height; ++row) {
    decoder.Decode(data + (b.topDown ? row : height - 1 - row) * stride,
                   out.data() + row * rowBytes);
  }
  return out;
}

}  // namespace qb::image

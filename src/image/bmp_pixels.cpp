#include "image/bmp_pixels.h"

#include <bit>
#include <cstring>
#include <string>

#include "common/errors.h"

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

// B, G, R pixels of `step` bytes (the fourth byte of 4-byte pixels unused) into R, G, B: one word
// per pixel, each store's fourth byte overwritten by the next pixel; the last pixel byte by byte,
// so that nothing past either row is touched.
void SwapToRgb(const std::uint8_t* src, std::size_t step, std::size_t width, std::uint8_t* dst) {
  if (width == 0) return;
  for (std::size_t x = 0; x + 1 < width; ++x) {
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

void IndexRow(const std::uint8_t* src, unsigned bpp, std::int32_t width, std::uint8_t* out) {
  const unsigned perByte = 8 / bpp;
  const unsigned valueMask = (1u << bpp) - 1;
  for (std::int32_t x = 0; x < width; ++x) {
    const std::uint8_t byte = src[static_cast<unsigned>(x) / perByte];
    const unsigned slot = static_cast<unsigned>(x) % perByte;
    out[x] = static_cast<std::uint8_t>((byte >> (8 - bpp * (slot + 1))) & valueMask);
  }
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
  if (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32) channels_ = std::make_unique<const Channels>(layout);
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
      IndexRow(src, b.bitsPerPixel, b.width, dst);
      for (std::size_t x = 0; x < width; ++x) {
        if (dst[x] >= b.colorTable.size()) {
          throw InvalidImageError("Invalid bitmap: pixel index " + std::to_string(dst[x]) +
                                  " is not in the colour table of " + std::to_string(b.colorTable.size()) +
                                  " entries.");
        }
      }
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
    decoder.Decode(data + (b.topDown ? row : height - 1 - row) * stride, out.data() + row * rowBytes);
  }
  return out;
}

}  // namespace qb::image

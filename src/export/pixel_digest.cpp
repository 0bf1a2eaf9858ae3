#include "export/pixel_digest.h"

#include <array>
#include <cstring>
#include <vector>

#include "image/checksums.h"
#include "image/stored_rows.h"

namespace qb {

void PixelDigestBuilder::Row(const std::uint8_t* rgb, std::size_t bytes) {
  crc_ = image::checksum::Crc32(crc_, rgb, bytes);
}

std::uint32_t PixelDigest(const image::Bitmap& b) {
  const auto width = static_cast<std::size_t>(b.width);
  const auto height = static_cast<std::size_t>(b.height);
  const bool indexed = b.bitsPerPixel <= 8;
  const std::size_t rowBytes = indexed ? width : width * 3;
  PixelDigestBuilder digest;
  // An index's colour as the bytes R, G, B and one more, written four bytes at a time, the
  // fourth overwritten by the next pixel (the row has a byte to spare).
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; indexed && i < colours.size() && i < b.colorTable.size(); ++i) {
    const image::RgbQuad c = b.colorTable[i];
    const std::uint8_t bytes[4] = {c.red, c.green, c.blue, 0};
    std::memcpy(&colours[i], bytes, 4);
  }
  std::vector<std::uint8_t> rgb(indexed ? width * 3 + 1 : 0);
  const auto feed = [&](const std::uint8_t* row) {
    if (!indexed) {
      digest.Row(row, rowBytes);
      return;
    }
    std::uint8_t* o = rgb.data();
    for (std::size_t x = 0; x < width; ++x, o += 3) std::memcpy(o, &colours[row[x]], 4);
    digest.Row(rgb.data(), width * 3);
  };
  if (b.storedRows) {
    // A few rows at a time from the file, as the encoder reads them.
    constexpr std::size_t kRows = 64;
    std::vector<std::uint8_t> stored;
    std::vector<std::uint8_t> rows(b.storedRows->DecodedRowBytes() * kRows);
    for (std::size_t y = 0; y < height; y += kRows) {
      const std::size_t count = std::min(kRows, height - y);
      b.storedRows->Decode(y, count, stored, rows.data());
      for (std::size_t i = 0; i < count; ++i)
        feed(rows.data() + i * b.storedRows->DecodedRowBytes());
    }
  } else {
    for (std::size_t y = 0; y < height && (y + 1) * rowBytes <= b.pixels.size(); ++y)
      feed(b.pixels.data() + y * rowBytes);
  }
  return digest.Value();
}

}  // namespace qb

#include "export/pixel_digest.h"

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
  std::vector<std::uint8_t> rgb(indexed ? width * 3 : 0);
  const auto feed = [&](const std::uint8_t* row) {
    if (!indexed) {
      digest.Row(row, rowBytes);
      return;
    }
    for (std::size_t x = 0; x < width; ++x) {
      const image::RgbQuad c =
          row[x] < b.colorTable.size() ? b.colorTable[row[x]] : image::RgbQuad{};
      rgb[3 * x] = c.red;
      rgb[3 * x + 1] = c.green;
      rgb[3 * x + 2] = c.blue;
    }
    digest.Row(rgb.data(), rgb.size());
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

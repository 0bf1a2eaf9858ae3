#include "image/bitmap.h"

#include <algorithm>
#include <cstring>

#include "image/bmp_header.h"
#include "image/bmp_pixels.h"
#include "image/stored_rows.h"

namespace qb::image {

namespace {

// The bytes of a file read whole, kept for its run-length data to be decoded a band at a time.
class HeldFile final : public FileBytes {
 public:
  HeldFile(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(count, bytes_.size() - offset);
    std::memcpy(out, bytes_.data() + offset, n);
    return n;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

Bitmap LoadBitmapFromMemory(const std::uint8_t* data, std::size_t size) {
  const LeSpan file(data, size);
  BmpLayout layout = ParseBmpHeaders(file);
  Bitmap bitmap;
  bitmap.width = layout.width;
  bitmap.height = layout.height;
  bitmap.bitsPerPixel = static_cast<std::int32_t>(layout.bitsPerPixel);
  const bool rle =
      layout.compression == BmpCompression::Rle4 || layout.compression == BmpCompression::Rle8;
  if (rle) {
    // A few bytes of run-length data can describe a large bitmap: it is never decoded whole.
    bitmap.colorTable = layout.colorTable;
    bitmap.storedRows = std::make_shared<const StoredRows>(std::move(layout),
                                                           std::make_shared<HeldFile>(data, size));
    return bitmap;
  }
  bitmap.pixels = DecodeBmpRows(layout, file);
  bitmap.colorTable = std::move(layout.colorTable);
  return bitmap;
}

}  // namespace qb::image

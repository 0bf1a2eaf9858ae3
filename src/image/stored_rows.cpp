#include "image/stored_rows.h"

#include <algorithm>
#include <cstring>

#include "common/errors.h"

namespace qb::image {
namespace {

// The file's bytes from offset, as many as fit in out; the part beyond the end is zero.
std::size_t ReadFully(const FileBytes& file, std::uint64_t offset, std::uint8_t* out,
                      std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const std::size_t n = file.ReadAt(offset + got, out + got, count - got);
    if (n == 0) break;
    got += n;
  }
  std::memset(out + got, 0, count - got);
  return got;
}

// Rows per block of the load's checking pass.
constexpr std::size_t kCheckBytes = std::size_t{1} << 20;

}  // namespace

StoredRows::StoredRows(BmpLayout layout, std::shared_ptr<const FileBytes> file)
    : layout_(std::move(layout)), decoder_(layout_), file_(std::move(file)) {
  if (layout_.compression == BmpCompression::Rle4 || layout_.compression == BmpCompression::Rle8)
    rle_ = std::make_unique<const RleRows>(layout_, file_);
}

void StoredRows::Read(std::size_t first, std::size_t count,
                      std::vector<std::uint8_t>& stored) const {
  if (count == 0) return;
  const auto height = static_cast<std::size_t>(layout_.height);
  const auto stride = static_cast<std::size_t>(BmpStride(layout_.width, layout_.bitsPerPixel));
  const std::size_t lastRowBytes =
      (static_cast<std::size_t>(layout_.width) * layout_.bitsPerPixel + 7) / 8;
  // The stored rows of [first, first + count) lie together in the file, in reverse order when
  // the file is bottom-up.
  const std::size_t firstStored = layout_.topDown ? first : height - first - count;
  stored.resize(count * stride);
  const std::uint64_t at = layout_.pixelOffset + std::uint64_t{firstStored} * stride;
  const std::size_t got = ReadFully(*file_, at, stored.data(), stored.size());
  if (got < (count - 1) * stride + lastRowBytes) {
    throw InvalidImageError("Invalid bitmap: the pixel data is truncated.");
  }
}

void StoredRows::Decode(std::size_t first, std::size_t count, std::vector<std::uint8_t>& stored,
                        std::uint8_t* out) const {
  if (count == 0) return;
  if (rle_) {
    rle_->Decode(first, count, out);
    return;
  }
  Read(first, count, stored);
  const auto stride = static_cast<std::size_t>(BmpStride(layout_.width, layout_.bitsPerPixel));
  const std::size_t rowBytes = DecodedRowBytes();
  for (std::size_t r = 0; r < count; ++r) {
    const std::size_t s = layout_.topDown ? r : count - 1 - r;
    decoder_.Decode(stored.data() + s * stride, out + r * rowBytes);
  }
}

Bitmap LoadBitmapFromFileBytes(std::shared_ptr<const FileBytes> file) {
  const std::uint64_t size = file->Size();
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(size, kBmpHeadBytes)));
  head.resize(ReadFully(*file, 0, head.data(), head.size()));
  BmpLayout layout = ParseBmpHeaders(LeSpan(head.data(), head.size()), size);
  Bitmap bitmap;
  bitmap.width = layout.width;
  bitmap.height = layout.height;
  bitmap.bitsPerPixel = static_cast<std::int32_t>(layout.bitsPerPixel);
  const bool rle =
      layout.compression == BmpCompression::Rle4 || layout.compression == BmpCompression::Rle8;
  bitmap.colorTable = layout.colorTable;
  auto rows = std::make_shared<const StoredRows>(std::move(layout), std::move(file));
  if (rle) {
    bitmap.storedRows = std::move(rows);  // checked already
    return bitmap;
  }
  // Every row is read once, top-down, so that a file that cannot be read fails here rather than
  // in the export; indexed rows are decoded too, so that a bad index fails the load as it does
  // for a file read whole. Truecolour rows have nothing to check: they are decoded only where
  // the PNG encoder needs them.
  const auto height = static_cast<std::size_t>(bitmap.height);
  const bool indexed = bitmap.bitsPerPixel <= 8;
  const std::size_t rowBytes = rows->DecodedRowBytes();
  const std::size_t block = std::max<std::size_t>(1, kCheckBytes / rowBytes);
  std::vector<std::uint8_t> stored, decoded(indexed ? block * rowBytes : 0);
  for (std::size_t first = 0; first < height; first += block) {
    const std::size_t count = std::min(block, height - first);
    if (indexed) {
      rows->Decode(first, count, stored, decoded.data());
    } else {
      rows->Read(first, count, stored);
    }
  }
  bitmap.storedRows = std::move(rows);
  return bitmap;
}

}  // namespace qb::image

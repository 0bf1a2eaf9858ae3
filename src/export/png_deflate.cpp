/*
 * Packs each scanline of the bitmap, filters it against the one above and compresses them all as
 * one zlib stream.
 */
#include "export/png_deflate.h"

#include <zlib.h>

#include "common/errors.h"

namespace qb::png {

std::vector<std::uint8_t> CompressScanlines(const TBitmap& bitmap, const RowFormat& format, unsigned /*threads*/) {
  const auto height = static_cast<std::size_t>(bitmap.height);
  const Filter filter = format.indexed ? Filter::None : Filter::Paeth;
  // One byte more per row, for the filter type.
  std::vector<std::uint8_t> filtered(height * (format.rowBytes + 1));
  std::vector<std::uint8_t> row(format.rowBytes), prev(format.rowBytes);
  for (std::size_t y = 0; y < height; ++y) {
    PackRow(bitmap, format, y, row.data());
    FilterRow(filter, format, row.data(), y == 0 ? nullptr : prev.data(), filtered.data() + y * (format.rowBytes + 1));
    // Keeps the unfiltered row for the next pass, as filters work from unfiltered neighbours.
    row.swap(prev);
  }
  // The bound covers the worst case; compress2 then sets size to the bytes used.
  uLongf size = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), 6) != Z_OK) {
    throw EOutOfMemory("The PNG image data could not be compressed.");
  }
  out.resize(size);
  return out;
}

}  // namespace qb::png

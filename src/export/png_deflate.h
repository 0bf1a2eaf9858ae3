// The zlib stream of a PNG's IDAT chunks, made from the bitmap's filtered scanlines.
#pragma once
#include <cstdint>
#include <vector>

#include "export/png_rows.h"
#include "platform/bitmap.h"

namespace qb::png {

// threads: how many threads may work (0: the machine's cores). The bytes do not depend on it.
std::vector<std::uint8_t> CompressScanlines(const TBitmap& bitmap, const RowFormat& format, unsigned threads);

}  // namespace qb::png

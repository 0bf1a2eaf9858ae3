// Fuzzes the bitmap loader, and BitmapToPng on what it loads: the only error allowed is
// InvalidImageError, and a loaded bitmap must be consistent and convertible.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/errors.h"
#include "image/bitmap.h"
#include "image/images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qb::image::Bitmap bitmap;
  try {
    bitmap = qb::image::LoadBitmapFromMemory(data, size);
  } catch (const qb::InvalidImageError&) {
    return 0;
  }
  const std::size_t channels = bitmap.bitsPerPixel <= 8 ? 1 : 3;
  const std::size_t pixels = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels.size() != pixels * channels || bitmap.transparent) {
    std::abort();
  }
  if (bitmap.bitsPerPixel <= 8) {
    for (std::uint8_t index : bitmap.pixels) {
      if (index >= bitmap.colorTable.size()) std::abort();
    }
  }
  // Large bitmaps (run-length data can describe them in a few bytes) are only loaded.
  if (pixels <= (1u << 16)) {
    const auto png = qb::image::BitmapToPng(bitmap, 1);
    if (png.size() < 8 + 25 + 12) std::abort();
  }
  return 0;
}

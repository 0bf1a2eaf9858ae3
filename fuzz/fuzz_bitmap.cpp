// Fuzzes the bitmap loader, and BitmapToPng on what it loads: the only error allowed is
// InvalidImageError, and a loaded bitmap must be consistent and convertible.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/errors.h"
#include "image/bitmap.h"
#include "image/images.h"
#include "image/stored_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qb::image::Bitmap bitmap;
  try {
    bitmap = qb::image::LoadBitmapFromMemory(data, size);
  } catch (const qb::InvalidImageError&) {
    return 0;
  }
  const std::size_t channels = bitmap.bitsPerPixel <= 8 ? 1 : 3;
  const std::size_t pixels =
      static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
  // Run-length data stays in the file's bytes: its rows are decoded a few at a time.
  const bool stored = bitmap.storedRows != nullptr;
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      (stored ? !bitmap.pixels.empty() : bitmap.pixels.size() != pixels * channels) ||
      bitmap.transparent) {
    std::abort();
  }
  if (bitmap.bitsPerPixel <= 8 && !stored) {
    for (std::uint8_t index : bitmap.pixels) {
      if (index >= bitmap.colorTable.size()) std::abort();
    }
  }
  if (stored && pixels <= (1u << 20)) {
    std::vector<std::uint8_t> rows(pixels * channels), scratch;
    bitmap.storedRows->Decode(0, static_cast<std::size_t>(bitmap.height), scratch, rows.data());
    if (bitmap.bitsPerPixel <= 8) {
      for (std::uint8_t index : rows) {
        if (index >= bitmap.colorTable.size()) std::abort();
      }
    }
  }
  // Large bitmaps (run-length data can describe them in a few bytes) are only loaded.
  if (pixels <= (1u << 16)) {
    class CountingSink final : public qb::image::ByteSink {
     public:
      void Append(const std::uint8_t*, std::size_t size) override { bytes += size; }
      std::size_t bytes = 0;
    } sink;
    qb::image::PngWorkers workers(1);
    qb::image::BitmapToPng(bitmap, workers, sink);
    if (sink.bytes < 8 + 25 + 12) std::abort();
  }
  return 0;
}

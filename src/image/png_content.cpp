#include "image/png_content.h"

#include <array>
#include <cmath>

namespace qb::image::png {
namespace {

constexpr std::size_t kSampleEvery = 8;     // rows
constexpr double kFlatBits = 1.0;           // bits per byte below which rows are flat
constexpr double kPhotographicBits = 3.0;   // from which they are photographic

}  // namespace

deflate::Content SegmentContent(const RowFormat& format, std::size_t width, const std::uint8_t* rows,
                                const std::uint8_t* above, std::size_t count, std::vector<std::uint8_t>& scratch) {
  const std::size_t rowBytes = format.indexed ? width : width * 3;
  const std::size_t lineBytes = format.rowBytes + 1;
  scratch.resize(lineBytes);
  std::array<std::size_t, 256> counts{};
  std::size_t total = 0;
  for (std::size_t r = 0; r < count; r += kSampleEvery) {
    const std::uint8_t* row = rows + r * rowBytes;
    const std::uint8_t* rowAbove = r == 0 ? above : row - rowBytes;
    WriteScanline(format, width, row, rowAbove, RowFilter::Paeth, scratch.data());
    for (std::size_t i = 1; i < lineBytes; ++i) ++counts[scratch[i]];
    total += lineBytes - 1;
  }
  double bits = 0;
  for (const std::size_t c : counts) {
    if (c != 0) {
      const double p = static_cast<double>(c) / static_cast<double>(total);
      bits -= p * std::log2(p);
    }
  }
  if (bits < kFlatBits) return deflate::Content::Flat;
  return bits < kPhotographicBits ? deflate::Content::Text : deflate::Content::Photographic;
}

RowFilter FilterFor(const RowFormat& format, deflate::Content content) {
  // Screens differ from the row above in few places, and Up finds them as well as Paeth at a
  // fraction of its time; photographs are smooth in both directions, which Paeth follows.
  if (format.indexed) return RowFilter::None;
  return content == deflate::Content::Photographic ? RowFilter::Paeth : RowFilter::Up;
}

}  // namespace qb::image::png

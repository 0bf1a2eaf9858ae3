#include "image/png_content.h"

#include <array>
#include <cmath>

namespace qb::image::png {
namespace {

constexpr std::size_t kSampleEvery = 8;    // rows
constexpr double kFlatBits = 1.0;          // bits per byte below which rows are flat
constexpr double kPhotographicBits = 3.0;  // from which they are photographic
// The share of the bytes that are not 0 lying within 8 of it, from which the rows are
// photographic: a photograph's predicted bytes are small corrections, a screen's the edges of
// text and lines, often large.
constexpr double kPhotographicSmallShare = 0.8;
constexpr unsigned kSmall = 8;

}  // namespace

Content SegmentContent(const RowFormat& format, std::size_t width, const std::uint8_t* rows,
                       const std::uint8_t* above, std::size_t count,
                       std::vector<std::uint8_t>& scratch) {
  const std::size_t rowBytes = format.indexed ? width : width * 3;
  const std::size_t lineBytes = format.rowBytes + 1;
  scratch.resize(lineBytes);
  // Four tables of counts, so that runs of one byte value do not wait on one counter.
  std::array<std::array<std::uint32_t, 256>, 4> tables{};
  std::size_t total = 0;
  for (std::size_t r = 0; r < count; r += kSampleEvery) {
    const std::uint8_t* row = rows + r * rowBytes;
    const std::uint8_t* rowAbove = r == 0 ? above : row - rowBytes;
    WriteScanline(format, width, row, rowAbove, RowFilter::Paeth, scratch.data());
    const std::uint8_t* b = scratch.data() + 1;
    const std::size_t n = lineBytes - 1;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      ++tables[0][b[i]];
      ++tables[1][b[i + 1]];
      ++tables[2][b[i + 2]];
      ++tables[3][b[i + 3]];
    }
    for (; i < n; ++i) ++tables[0][b[i]];
    total += lineBytes - 1;
  }
  std::array<std::size_t, 256> counts{};
  for (std::size_t v = 0; v < 256; ++v)
    counts[v] = std::size_t{tables[0][v]} + tables[1][v] + tables[2][v] + tables[3][v];
  std::size_t small = 0;
  for (unsigned v = 1; v <= kSmall; ++v) small += counts[v] + counts[256 - v];
  const std::size_t nonzero = total - counts[0];
  if (!format.indexed && nonzero != 0 &&
      static_cast<double>(small) >= kPhotographicSmallShare * static_cast<double>(nonzero)) {
    return Content::Photographic;
  }
  double bits = 0;
  for (const std::size_t c : counts) {
    if (c != 0) {
      const double p = static_cast<double>(c) / static_cast<double>(total);
      bits -= p * std::log2(p);
    }
  }
  if (bits < kFlatBits) return Content::Flat;
  // Indexed rows are never photographic: their bytes are not corrections.
  return bits < kPhotographicBits || format.indexed ? Content::Text : Content::Photographic;
}

SegmentPlan PlanFor(const RowFormat& format, Content content) {
  // Indexed rows are left unfiltered. Flat ones are searched quickly; text-like ones, whose
  // matches are short and many, by libdeflate's level 4, which finds a few hundredths more there
  // than its fastest level, making up for what the quick search leaves in the flat ones.
  if (format.indexed) {
    return {RowFilter::None, false,
            content == Content::Flat ? deflate::Search::Quick : deflate::Search::Thorough};
  }
  // Photographs are smooth in both directions, which Paeth follows, and their predicted bytes
  // repeat too little for a search for matches to pay.
  if (content == Content::Photographic) return {RowFilter::Paeth, true, deflate::Search::Fast};
  // Flat screens repeat the same pixels along rows and down columns, which the search for
  // matches finds best in the pixels themselves (a filter turns one edge into two); the edges of
  // text-like rows are best predicted by Paeth. Both are searched quickly.
  return {content == Content::Flat ? RowFilter::None : RowFilter::Paeth, false,
          deflate::Search::Quick};
}

}  // namespace qb::image::png

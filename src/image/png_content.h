// A cheap look at a segment's rows that says what they hold (flat, text-like, photographic), so
// that the encoder can pick the row filter and the coder that suit them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/png_rows.h"
#include "image/segment_compressor.h"

namespace qb::image::png {

// What a segment's rows hold, from a sample of them.
enum class Content { Flat, Text, Photographic };

// rows: the segment's rows in the form of Bitmap::pixels, count of them; above: the row above
// the first, null for the top of the image. Looks at one row in eight, filtered as a
// photograph's would be (Paeth; indexed rows unfiltered), and counts those bytes. Truecolour rows
// are photographic when at least 80 % of the bytes that are not 0 lie within 8 of 0 (small
// corrections, where a screen has the large ones of edges), or at 3 bits per byte and more;
// otherwise, and for indexed rows always, they are flat below 1 bit per byte, text-like above.
// scratch is the caller's, kept from segment to segment.
Content SegmentContent(const RowFormat& format, std::size_t width, const std::uint8_t* rows,
                       const std::uint8_t* above, std::size_t count,
                       std::vector<std::uint8_t>& scratch);

// How the rows of a segment of that content are filtered and compressed: with literals and runs
// alone (deflate_runs.h), or with the segment compressor's search for matches.
struct SegmentPlan {
  RowFilter filter = RowFilter::None;
  bool runs = false;
  deflate::Search search = deflate::Search::Fast;
};
SegmentPlan PlanFor(const RowFormat& format, Content content);

}  // namespace qb::image::png

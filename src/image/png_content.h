// A cheap look at a segment's rows that says what they hold (flat, text-like, photographic), so
// that the encoder can pick the row filter and the compression level that suit them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/png_rows.h"
#include "image/segment_compressor.h"

namespace qb::image::png {

// rows: the segment's rows in the form of Bitmap::pixels, count of them; above: the row above
// the first, null for the top of the image. Looks at one row in eight, filtered as a
// photograph's would be (Paeth; indexed rows unfiltered), and counts those bytes. Truecolour rows
// are photographic when at least 80 % of the bytes that are not 0 lie within 8 of 0 (small
// corrections, where a screen has the large ones of edges), or at 3 bits per byte and more;
// otherwise, and for indexed rows always, they are flat below 1 bit per byte, text-like above.
// scratch is the caller's, kept from segment to segment.
deflate::Content SegmentContent(const RowFormat& format, std::size_t width,
                                const std::uint8_t* rows, const std::uint8_t* above,
                                std::size_t count, std::vector<std::uint8_t>& scratch);

// The filter for the rows of a segment of that content.
RowFilter FilterFor(const RowFormat& format, deflate::Content content);

}  // namespace qb::image::png

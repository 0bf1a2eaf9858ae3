// The zlib stream of a PNG's image data, made in segments of whole rows on several threads.
//
// A bitmap is cut into segments of about kSegmentBytes of scanlines, a cut that depends only on
// its size; each segment is filtered and compressed on its own, and the segments are joined in
// order. So the stream is the same byte for byte whatever the number of threads. The last rows of
// a large bitmap are cut finer (SegmentCut), so that its end keeps every worker busy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/bitmap.h"
#include "image/png_rows.h"
#include "image/png_workers.h"
#include "image/segment_compressor.h"

namespace qb::image::png {

inline constexpr std::size_t kSegmentBytes = std::size_t{1} << 18;

// The rows of one segment.
struct SegmentSpan {
  std::size_t firstRow = 0, rows = 0;
};

// The segments of a bitmap of that many rows of lineBytes of scanline each, top to bottom.
// Segments of kSegmentBytes; on a bitmap of at least kFineTailFrom of them, the rows of the last
// kFineTailSegments are cut into segments a kFineTailSplit-th the size. The workers end their last
// full segments at different moments; the small ones left are shared among them meanwhile, so
// that the bitmap's end waits for a small segment, not a full one.
inline constexpr std::size_t kFineTailFrom = 8, kFineTailSegments = 3, kFineTailSplit = 4;
std::vector<SegmentSpan> SegmentCut(std::size_t height, std::size_t lineBytes);

// One piece of the zlib stream, with the CRC-32 of its bytes; each goes into one IDAT chunk.
struct StreamPiece {
  std::vector<std::uint8_t> bytes;
  std::uint32_t crc = 0;
};

// Takes the pieces in stream order, one at a time; a piece's bytes are released once it returns.
using PieceConsumer = std::function<void(const StreamPiece&)>;

// On the workers of a pool that outlives the image (as many of them as there are segments). Each
// piece goes to consume as soon as it and every piece before it are done, so only the pieces in
// progress are held.
void CompressImageData(const Bitmap& bitmap, const RowFormat& format, PngWorkers& workers,
                       deflate::Backend backend, const PieceConsumer& consume);

}  // namespace qb::image::png

// Deflate compression of a stream in independent segments, so that segments can be compressed
// on several threads and still join into one raw deflate stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qb::image::deflate {

// Fastest: libdeflate where the build has it, zlib otherwise. Zlib: zlib always.
enum class Backend { Fastest, Zlib };

// How hard matches are searched for in a segment, where the backend has a choice; the look at the
// segment's rows picks it (png_content.h). Quick: ISA-L where the build has it, else as Fast;
// Fast: libdeflate's fastest level; Thorough: libdeflate's level 4.
enum class Search { Quick, Fast, Thorough };

// One per thread. Each segment but the last ends at a byte boundary without ending the stream,
// so the segments appended in order are one raw deflate stream. The bytes depend only on the
// segment's data, its search, on whether it is the last, and on the backend.
class SegmentCompressor {
 public:
  virtual ~SegmentCompressor() = default;
  // Appends the segment's compressed bytes to out. Raises OutOfMemoryError when the compressor
  // fails.
  virtual void Compress(const std::uint8_t* data, std::size_t size, Search search, bool last,
                        std::vector<std::uint8_t>& out) = 0;
};

std::unique_ptr<SegmentCompressor> MakeSegmentCompressor(Backend backend);

// The two bytes that open the zlib stream the segments make (deflate, 32 KiB window).
inline constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x9C};

}  // namespace qb::image::deflate

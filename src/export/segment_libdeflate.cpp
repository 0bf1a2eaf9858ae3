// Segments compressed with libdeflate: each segment is a complete deflate stream, whose final
// block is then unmarked and followed by an empty stored block.
#include <libdeflate.h>

#include <stdexcept>

#include "common/errors.h"
#include "export/deflate_tail.h"
#include "export/segment_compressor.h"

namespace qb::deflate {

std::unique_ptr<SegmentCompressor> MakeLibdeflateSegmentCompressor();

namespace {

// Level 6 keeps screenshots within a few percent of zlib's size at several times its speed.
constexpr int kLevel = 6;

class LibdeflateSegments final : public SegmentCompressor {
 public:
  LibdeflateSegments() : c_(libdeflate_alloc_compressor(kLevel)) {
    if (c_ == nullptr) throw EOutOfMemory("The libdeflate compressor could not be made.");
  }
  ~LibdeflateSegments() override { libdeflate_free_compressor(c_); }
  LibdeflateSegments(const LibdeflateSegments&) = delete;
  LibdeflateSegments& operator=(const LibdeflateSegments&) = delete;

  void Compress(const std::uint8_t* data, std::size_t size, bool last, std::vector<std::uint8_t>& out) override {
    piece_.resize(libdeflate_deflate_compress_bound(c_, size));
    piece_.resize(libdeflate_deflate_compress(c_, data, size, piece_.data(), piece_.size()));
    if (piece_.empty()) throw EOutOfMemory("The image data could not be compressed.");
    if (!last && !MakeJoinable(piece_)) throw std::logic_error("libdeflate's output could not be walked.");
    out.insert(out.end(), piece_.begin(), piece_.end());
  }

 private:
  libdeflate_compressor* c_;
  std::vector<std::uint8_t> piece_;
};

}  // namespace

std::unique_ptr<SegmentCompressor> MakeLibdeflateSegmentCompressor() {
  return std::make_unique<LibdeflateSegments>();
}

}  // namespace qb::deflate

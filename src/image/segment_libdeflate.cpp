// Segments compressed with libdeflate: each segment is a complete deflate stream, whose final
// block is then unmarked and followed by an empty stored block.
#include <libdeflate.h>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "common/errors.h"
#include "image/deflate_tail.h"
#include "image/segment_compressor.h"

namespace qb::image::deflate {

std::unique_ptr<SegmentCompressor> MakeLibdeflateSegmentCompressor();

namespace {

// Level 4 keeps screenshots within about a tenth of zlib's size at several times its speed.
// Noise-like data (photographs: most bytes of the filtered rows differ) has few and short
// matches; level 1 finds as much there as the higher levels, in half the time.
constexpr int kLevel = 4;
constexpr int kNoiseLevel = 1;
// Bits per byte of the byte histogram from which data counts as noise-like.
constexpr double kNoiseEntropy = 3.0;

// The order-0 entropy of a sample of the data (one 4 KiB stretch in every 32 KiB).
double SampledEntropy(const std::uint8_t* data, std::size_t size) {
  std::array<std::size_t, 256> counts{};
  std::size_t total = 0;
  for (std::size_t at = 0; at < size; at += 32768) {
    const std::size_t end = at + 4096 < size ? at + 4096 : size;
    for (std::size_t i = at; i < end; ++i) ++counts[data[i]];
    total += end - at;
  }
  double bits = 0;
  for (std::size_t c : counts) {
    if (c != 0) {
      const double p = static_cast<double>(c) / static_cast<double>(total);
      bits -= p * std::log2(p);
    }
  }
  return bits;
}

class Compressor {
 public:
  explicit Compressor(int level) : c_(libdeflate_alloc_compressor(level)) {
    if (c_ == nullptr) throw OutOfMemoryError("The libdeflate compressor could not be made.");
  }
  ~Compressor() { libdeflate_free_compressor(c_); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
  libdeflate_compressor* get() const { return c_; }

 private:
  libdeflate_compressor* c_;
};

class LibdeflateSegments final : public SegmentCompressor {
 public:
  void Compress(const std::uint8_t* data, std::size_t size, bool last, std::vector<std::uint8_t>& out) override {
    const bool noise = size > 0 && SampledEntropy(data, size) >= kNoiseEntropy;
    auto& slot = noise ? fast_ : normal_;
    if (!slot) slot = std::make_unique<Compressor>(noise ? kNoiseLevel : kLevel);
    libdeflate_compressor* c = slot->get();
    // The worker's buffer grows to the largest bound it meets and is never cleared: only the
    // compressed bytes are written and read.
    const std::size_t room = libdeflate_deflate_compress_bound(c, size) + kJoinableExtra;
    if (room > capacity_) {
      piece_ = std::make_unique_for_overwrite<std::uint8_t[]>(room);
      capacity_ = room;
    }
    std::size_t made = libdeflate_deflate_compress(c, data, size, piece_.get(), room - kJoinableExtra);
    if (made == 0) throw OutOfMemoryError("The image data could not be compressed.");
    if (!last) {
      const std::optional<std::size_t> joined = MakeJoinable(piece_.get(), made);
      if (!joined) throw std::logic_error("libdeflate's output could not be walked.");
      made = *joined;
    }
    out.insert(out.end(), piece_.get(), piece_.get() + made);
  }

 private:
  std::unique_ptr<Compressor> normal_, fast_;
  std::unique_ptr<std::uint8_t[]> piece_;
  std::size_t capacity_ = 0;
};

}  // namespace

std::unique_ptr<SegmentCompressor> MakeLibdeflateSegmentCompressor() {
  return std::make_unique<LibdeflateSegments>();
}

}  // namespace qb::image::deflate

// Segments compressed with libdeflate: each segment is a complete deflate stream, whose final
// block is then unmarked and followed by an empty stored block. Quick segments go to ISA-L where
// the build has it, which ends a segment on a byte boundary itself.
#include <libdeflate.h>

#include <memory>
#include <stdexcept>

#include "common/errors.h"
#include "image/deflate_tail.h"
#include "image/segment_compressor.h"
#if QB_HAVE_ISAL
#include "image/segment_isal.h"
#endif

namespace qb::image::deflate {

std::unique_ptr<SegmentCompressor> MakeLibdeflateSegmentCompressor();

namespace {

// The level for each search. Rows that are mostly alike (flat) take as long at level 4 as at
// level 1 and come out smaller. Text-like rows have many short matches: level 1
// is about a sixth faster there than levels 2 to 4, for a few hundredths more bytes.
int LevelFor(Search search) { return search == Search::Thorough ? 4 : 1; }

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
  void Compress(const std::uint8_t* data, std::size_t size, Search search, bool last,
                std::vector<std::uint8_t>& out) override {
#if QB_HAVE_ISAL
    if (search == Search::Quick) {
      if (!quick_) quick_ = std::make_unique<IsalSegments>();
      quick_->Compress(data, size, last, out);
      return;
    }
#endif
    auto& slot = search == Search::Thorough ? thorough_ : fast_;
    if (!slot) slot = std::make_unique<Compressor>(LevelFor(search));
    libdeflate_compressor* c = slot->get();
    // The worker's buffer grows to the largest bound it meets and is never cleared: only the
    // compressed bytes are written and read.
    const std::size_t room = libdeflate_deflate_compress_bound(c, size) + kJoinableExtra;
    if (room > capacity_) {
      piece_ = std::make_unique_for_overwrite<std::uint8_t[]>(room);
      capacity_ = room;
    }
    std::size_t made =
        libdeflate_deflate_compress(c, data, size, piece_.get(), room - kJoinableExtra);
    if (made == 0) throw OutOfMemoryError("The image data could not be compressed.");
    if (!last) {
      const std::optional<std::size_t> joined = MakeJoinable(piece_.get(), made);
      if (!joined) throw std::logic_error("libdeflate's output could not be walked.");
      made = *joined;
    }
    out.insert(out.end(), piece_.get(), piece_.get() + made);
  }

 private:
  std::unique_ptr<Compressor> thorough_, fast_;
#if QB_HAVE_ISAL
  std::unique_ptr<IsalSegments> quick_;
#endif
  std::unique_ptr<std::uint8_t[]> piece_;
  std::size_t capacity_ = 0;
};

}  // namespace

std::unique_ptr<SegmentCompressor> MakeLibdeflateSegmentCompressor() {
  return std::make_unique<LibdeflateSegments>();
}

}  // namespace qb::image::deflate

// Segments compressed with zlib: a sync flush ends each segment but the last.
#include <zlib.h>

#include "common/errors.h"
#include "image/segment_compressor.h"

namespace qb::image::deflate {

std::unique_ptr<SegmentCompressor> MakeZlibSegmentCompressor();

namespace {

class ZlibSegments final : public SegmentCompressor {
 public:
  ZlibSegments() {
    if (deflateInit2(&z_, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw OutOfMemoryError("The zlib compressor could not be made.");
    }
  }
  ~ZlibSegments() override { deflateEnd(&z_); }
  ZlibSegments(const ZlibSegments&) = delete;
  ZlibSegments& operator=(const ZlibSegments&) = delete;

  // One level for every search: zlib's faster levels lose more size than they gain in time.
  void Compress(const std::uint8_t* data, std::size_t size, Search, bool last,
                std::vector<std::uint8_t>& out) override {
    deflateReset(&z_);
    const std::size_t start = out.size();
    out.resize(start + deflateBound(&z_, static_cast<uLong>(size)) + 16);
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = static_cast<uInt>(size);
    std::size_t done = start;
    for (;;) {
      z_.next_out = out.data() + done;
      z_.avail_out = static_cast<uInt>(out.size() - done);
      const int result = ::deflate(&z_, last ? Z_FINISH : Z_SYNC_FLUSH);
      done = out.size() - z_.avail_out;
      if (result == Z_STREAM_END || (result == Z_OK && !last && z_.avail_out != 0)) break;
      if (result != Z_OK && result != Z_BUF_ERROR)
        throw OutOfMemoryError("The image data could not be compressed.");
      out.resize(out.size() + 4096);  // the output was full: more room, and go on
    }
    out.resize(done);
  }

 private:
  z_stream z_{};
};

}  // namespace

std::unique_ptr<SegmentCompressor> MakeZlibSegmentCompressor() {
  return std::make_unique<ZlibSegments>();
}

}  // namespace qb::image::deflate

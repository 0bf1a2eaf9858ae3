// The PNG file of a bitmap as one vector, for the tests that compare or decode it whole: made as
// the program makes it, through BitmapToPng's sink, on a pool of workers.
#pragma once
#include <cstdint>
#include <vector>

#include "image/byte_sink.h"
#include "image/png_encode.h"
#include "image/png_workers.h"

namespace qb::test {

class VectorSink final : public image::ByteSink {
 public:
  explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
  void Append(const std::uint8_t* data, std::size_t size) override {
    out_.insert(out_.end(), data, data + size);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

inline std::vector<std::uint8_t> PngBytes(
    const image::Bitmap& bitmap, image::PngWorkers& workers,
    image::deflate::Backend backend = image::deflate::Backend::Fastest) {
  std::vector<std::uint8_t> out;
  VectorSink sink(out);
  image::png::Encode(bitmap, workers, backend, sink);
  return out;
}

// On a pool of its own of `threads` workers (0: the machine's cores).
inline std::vector<std::uint8_t> PngBytes(
    const image::Bitmap& bitmap, unsigned threads = 1,
    image::deflate::Backend backend = image::deflate::Backend::Fastest) {
  image::PngWorkers workers(threads);
  return PngBytes(bitmap, workers, backend);
}

}  // namespace qb::test

// What one PNG worker keeps from segment to segment and from image to image: a compressor for
// each backend it has used, the coder of photographic segments and the buffers its rows are decoded
// and filtered into.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "image/deflate_runs.h"
#include "image/segment_compressor.h"

namespace qb::image::png {

struct WorkerState {
  std::vector<std::uint8_t> scanlines;
  std::vector<std::uint8_t> sample;           // the content look's filtered row
  std::vector<std::uint8_t> stored, decoded;  // rows decoded from the file
  deflate::RunCoder runs;                     // photographic segments, whatever the backend

  // Made on first use and kept.
  deflate::SegmentCompressor& Compressor(deflate::Backend backend) {
    auto& slot = backend == deflate::Backend::Zlib ? zlib_ : fastest_;
    if (!slot) slot = deflate::MakeSegmentCompressor(backend);
    return *slot;
  }

 private:
  std::unique_ptr<deflate::SegmentCompressor> fastest_, zlib_;
};

}  // namespace qb::image::png

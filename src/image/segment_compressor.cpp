// The choice of segment compressor: libdeflate when the build has it (QB_HAVE_LIBDEFLATE).
#include "image/segment_compressor.h"

namespace qb::image::deflate {

std::unique_ptr<SegmentCompressor> MakeZlibSegmentCompressor();
#if QB_HAVE_LIBDEFLATE
std::unique_ptr<SegmentCompressor> MakeLibdeflateSegmentCompressor();
#endif

std::unique_ptr<SegmentCompressor> MakeSegmentCompressor(Backend backend) {
#if QB_HAVE_LIBDEFLATE
  if (backend == Backend::Fastest) return MakeLibdeflateSegmentCompressor();
#endif
  (void)backend;
  return MakeZlibSegmentCompressor();
}

}  // namespace qb::image::deflate

// The PNG encoder behind BitmapToPng, with the choice of deflate backend open to tests and
// benchmarks.
#pragma once
#include <cstdint>
#include <vector>

#include "image/bitmap.h"
#include "image/byte_sink.h"
#include "image/png_workers.h"
#include "image/segment_compressor.h"

namespace qb::image::png {

// Raises InvalidImageError for a bitmap whose fields do not describe an image.
std::vector<std::uint8_t> Encode(const Bitmap& bitmap, unsigned threads, deflate::Backend backend);
// The same bytes into the sink, as the image data's pieces are done, in order.
void Encode(const Bitmap& bitmap, unsigned threads, deflate::Backend backend, ByteSink& sink);
// The same on a pool of workers that outlives the image.
std::vector<std::uint8_t> Encode(const Bitmap& bitmap, PngWorkers& workers, deflate::Backend backend);
void Encode(const Bitmap& bitmap, PngWorkers& workers, deflate::Backend backend, ByteSink& sink);

}  // namespace qb::image::png

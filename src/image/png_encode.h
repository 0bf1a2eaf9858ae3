// The PNG encoder behind BitmapToPng, with the choice of deflate backend open to tests and
// benchmarks.
#pragma once
#include "image/bitmap.h"
#include "image/byte_sink.h"
#include "image/png_workers.h"
#include "image/segment_compressor.h"

namespace qb::image::png {

// The PNG file into the sink, as the image data's pieces are done, in order, made on the pool's
// workers. Raises InvalidImageError for a bitmap whose fields do not describe an image.
void Encode(const Bitmap& bitmap, PngWorkers& workers, deflate::Backend backend, ByteSink& sink);

}  // namespace qb::image::png

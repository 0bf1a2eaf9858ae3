// Images into file bytes for the export: a bitmap as a PNG file, a metafile as its file form.
// Both are pure functions of the image and safe to call from several threads at once.
#pragma once
#include <cstdint>
#include <vector>

#include "image/bitmap.h"
#include "image/metafile.h"

namespace qb::image {

// threads: how many threads may deflate segments of a large image (0: the machine's cores).
// The bytes are the same whatever the number of threads.
std::vector<std::uint8_t> BitmapToPng(const Bitmap& bitmap, unsigned threads = 0);
std::vector<std::uint8_t> MetafileToBytes(const Metafile& metafile);

}  // namespace qb::image

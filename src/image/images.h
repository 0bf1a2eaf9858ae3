// Images into file bytes for the export: a bitmap as a PNG file, a metafile as its file form.
// Both are pure functions of the image and safe to call from several threads at once (a pool of
// PNG workers takes one image at a time).
#pragma once
#include <cstdint>
#include <vector>

#include "image/bitmap.h"
#include "image/byte_sink.h"
#include "image/metafile.h"
#include "image/png_workers.h"

namespace qb::image {

// The PNG file's bytes into the sink, a piece at a time as they are made, so that they need not
// be held whole; the segments of a large image are deflated on the workers of the pool (one
// image at a time per pool). The bytes are the same whatever the number of workers.
void BitmapToPng(const Bitmap& bitmap, PngWorkers& workers, ByteSink& sink);
// At least as many bytes as the bitmap's PNG file holds, to reserve room for it or its text.
std::uint64_t PngBytesBound(const Bitmap& bitmap);
// A metafile left in its file is read from there, and raises InvalidImageError when the file was
// cut short since it was loaded (below the size an enhanced metafile's header states, or its
// headers), and what the file's reading raises.
std::vector<std::uint8_t> MetafileToBytes(const Metafile& metafile);
// The same bytes into the sink in pieces of pieceBytes (the last one shorter; at least one
// placeable header's worth), so that they need not be held whole.
void MetafileToBytes(const Metafile& metafile, std::size_t pieceBytes, ByteSink& sink);

}  // namespace qb::image

// The DATA text of a bitmap item: the Base64 of its PNG file, encoded as the PNG's pieces are
// made, so that the PNG is never held whole beside its text.
#pragma once
#include <string>

#include "image/bitmap.h"

namespace qb {

// The same text as Base64Encode of BitmapToPng's bytes.
std::string BitmapToPngBase64(const image::Bitmap& bitmap, unsigned threads);

}  // namespace qb

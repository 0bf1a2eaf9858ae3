// The DATA text of a bitmap item: the Base64 of its PNG file, encoded as the PNG's pieces are
// made and handed on a piece of text at a time, so that neither the PNG nor its text is held whole.
#pragma once
#include <string>

#include "export/item_data.h"
#include "image/bitmap.h"
#include "image/png_workers.h"

namespace qb {

// Calls emit with the text in order, in pieces of about kBase64TextPieceBytes (the last one
// shorter); the pieces joined are the text of BitmapToPngBase64. emit may be called on one of
// the encoder's threads, one call at a time. An error of the encoder or of emit ends it. With
// workers (the run's pool), they encode it and threads is not used; without, a pool of threads
// workers (0: the machine's cores) is made for the image.
void ProducePngText(const image::Bitmap& bitmap, unsigned threads, const TextPieceEmit& emit,
                    image::PngWorkers* workers = nullptr);

// The same text as Base64Encode of BitmapToPng's bytes.
std::string BitmapToPngBase64(const image::Bitmap& bitmap, unsigned threads);

}  // namespace qb

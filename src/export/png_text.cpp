#include "export/png_text.h"

#include "export/base64_sink.h"
#include "export/encodings.h"
#include "image/images.h"

namespace qb {

void ProducePngText(const image::Bitmap& bitmap, unsigned threads, const TextPieceEmit& emit,
                    image::PngWorkers* workers) {
  Base64Sink sink(emit);
  if (workers != nullptr) {
    image::BitmapToPng(bitmap, *workers, sink);
  } else {
    image::PngWorkers own(threads);
    image::BitmapToPng(bitmap, own, sink);
  }
  sink.Finish();
}

std::string BitmapToPngBase64(const image::Bitmap& bitmap, unsigned threads) {
  std::string text;
  // Room for the longest text the PNG can give: pages of it that are never written are never
  // taken from the system.
  text.reserve(Base64Length(static_cast<std::size_t>(image::PngBytesBound(bitmap))));
  ProducePngText(bitmap, threads, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace qb

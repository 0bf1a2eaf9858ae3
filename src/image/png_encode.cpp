// BitmapToPng: the bitmap's pixels as a PNG file.
#include "image/png_encode.h"

#include <algorithm>
#include <string>

#include "common/errors.h"
#include "image/images.h"
#include "image/png_chunks.h"
#include "image/png_idat.h"
#include "image/png_rows.h"
#include "image/stored_rows.h"

namespace qb::image {
namespace {

[[noreturn]] void Unusable(const std::string& what) {
  throw InvalidImageError("The bitmap cannot be converted to PNG: " + what + ".");
}

void Check(const Bitmap& b) {
  const int bpp = b.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    Unusable(std::to_string(bpp) + " bits per pixel");
  }
  if (b.width <= 0 || b.height <= 0)
    Unusable("its size is " + std::to_string(b.width) + " x " + std::to_string(b.height));
  if (b.storedRows) {
    // Rows decoded from the file always fit the bitmap's size and bit depth.
    const BmpLayout& stored = b.storedRows->Layout();
    if (!b.pixels.empty() || stored.width != b.width || stored.height != b.height ||
        static_cast<int>(stored.bitsPerPixel) != bpp) {
      Unusable("its fields do not match the rows in its file");
    }
    return;
  }
  const std::size_t channels = bpp <= 8 ? 1 : 3;
  const std::uint64_t expected = std::uint64_t(b.width) * std::uint64_t(b.height) * channels;
  if (b.pixels.size() != expected)
    Unusable("it holds " + std::to_string(b.pixels.size()) + " pixel bytes, not " +
             std::to_string(expected));
  if (bpp < 8) {
    const auto limit = static_cast<std::uint8_t>(1u << bpp);
    if (std::any_of(b.pixels.begin(), b.pixels.end(),
                    [limit](std::uint8_t v) { return v >= limit; })) {
      Unusable("a palette index does not fit " + std::to_string(bpp) + " bits");
    }
  }
}

// The palette: the colour table padded with black to 2^bpp entries.
std::vector<std::uint8_t> Palette(const Bitmap& b) {
  const std::size_t entries = std::size_t{1} << b.bitsPerPixel;
  std::vector<std::uint8_t> plte(entries * 3, 0);
  for (std::size_t i = 0; i < std::min(entries, b.colorTable.size()); ++i) {
    plte[3 * i] = b.colorTable[i].red;
    plte[3 * i + 1] = b.colorTable[i].green;
    plte[3 * i + 2] = b.colorTable[i].blue;
  }
  return plte;
}

// tRNS of a transparent bitmap: the palette entries of the transparent colour get alpha 0; for
// truecolour, the colour itself. None when no palette entry has that colour.
std::vector<std::uint8_t> Transparency(const Bitmap& b, const std::vector<std::uint8_t>& plte) {
  const RgbQuad& t = b.transparentColor;
  if (b.bitsPerPixel > 8) return {0, t.red, 0, t.green, 0, t.blue};
  std::vector<std::uint8_t> alpha;
  for (std::size_t i = 0; i < plte.size() / 3; ++i) {
    if (plte[3 * i] == t.red && plte[3 * i + 1] == t.green && plte[3 * i + 2] == t.blue) {
      alpha.resize(i + 1, 255);
      alpha[i] = 0;
    }
  }
  return alpha;
}

// Scanline bytes of the whole image.
std::uint64_t ScanlineBytes(const Bitmap& b, const png::RowFormat& f) {
  return std::uint64_t(b.height) * (f.rowBytes + 1);
}

}  // namespace

namespace png {

// The chunks before and after the image data, which the workers make.
void Encode(const Bitmap& bitmap, PngWorkers& workers, deflate::Backend backend, ByteSink& sink) {
  Check(bitmap);
  const RowFormat format = RowFormatOf(bitmap);
  {
    std::vector<std::uint8_t> head;
    ChunkWriter writer(head);
    writer.Ihdr({static_cast<std::uint32_t>(bitmap.width),
                 static_cast<std::uint32_t>(bitmap.height),
                 static_cast<std::uint8_t>(format.bitDepth),
                 static_cast<std::uint8_t>(format.indexed ? 3 : 2)});
    std::vector<std::uint8_t> plte;
    if (format.indexed) {
      plte = Palette(bitmap);
      writer.Chunk("PLTE", plte.data(), plte.size());
    }
    if (bitmap.transparent) {
      const std::vector<std::uint8_t> trns = Transparency(bitmap, plte);
      if (!trns.empty()) writer.Chunk("tRNS", trns.data(), trns.size());
    }
    sink.Append(head.data(), head.size());
  }
  CompressImageData(bitmap, format, workers, backend, [&sink](const StreamPiece& p) {
    const auto head = ChunkHead("IDAT", p.bytes.size());
    const auto tail = ChunkTail("IDAT", p.bytes.size(), p.crc);
    sink.Append(head.data(), head.size());
    sink.Append(p.bytes.data(), p.bytes.size());
    sink.Append(tail.data(), tail.size());
  });
  const auto iendHead = ChunkHead("IEND", 0);
  const auto iendTail = ChunkTail("IEND", 0, 0);
  sink.Append(iendHead.data(), iendHead.size());
  sink.Append(iendTail.data(), iendTail.size());
}

}  // namespace png

void BitmapToPng(const Bitmap& bitmap, PngWorkers& workers, ByteSink& sink) {
  png::Encode(bitmap, workers, deflate::Backend::Fastest, sink);
}

std::uint64_t PngBytesBound(const Bitmap& bitmap) {
  // Deflate never grows data by more than a few bytes per block of stored bytes; an eighth more,
  // a little per segment and the other chunks are room to spare.
  const png::RowFormat format = png::RowFormatOf(bitmap);
  const std::uint64_t scanlines = ScanlineBytes(bitmap, format);
  const std::uint64_t segments =
      png::SegmentCut(static_cast<std::size_t>(bitmap.height), format.rowBytes + 1).size();
  return scanlines + scanlines / 8 + 64 * segments + 2048;
}

}  // namespace qb::image

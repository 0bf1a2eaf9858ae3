/*
 * Runs libpng over a file held in memory, then brings the result to one RGB layout, with the
 * indices kept for palette images. The callbacks connect libpng to the byte vector and to an error
 * string: a libpng error stores its message, jumps back into DecodePng and leaves as an exception.
 * The chunk list comes from a separate walk over the same bytes, made after libpng has accepted
 * them.
 */
#include "images/png_decode.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace qb::test {
namespace {

struct Reader {
  const std::vector<std::uint8_t>* file;
  std::size_t at = 0;
};

void ReadData(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // at never passes the file size, so the subtraction cannot wrap.
  if (count > r->file->size() - r->at) png_error(png, "read past the end of the file");
  std::memcpy(out, r->file->data() + r->at, count);
  r->at += count;
}

void OnError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  // libpng does not allow an error handler to return, so control goes back to the setjmp in
  // DecodePng.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

std::vector<std::string> ChunkTypes(const std::vector<std::uint8_t>& file) {
  std::vector<std::string> types;
  std::size_t at = 8;
  // A chunk has 12 bytes besides its data: length, type and CRC.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 |
                                 std::uint32_t(file[at + 2]) << 8 | file[at + 3];
    types.emplace_back(reinterpret_cast<const char*>(file.data() + at + 4), 4);
    at += 12 + std::size_t{length};
  }
  return types;
}

}  // namespace

DecodedPng DecodePng(const std::vector<std::uint8_t>& file) {
  std::string error;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  png_infop info = png_create_info_struct(png);
  Reader reader{&file};
  DecodedPng d;
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> raw;  // declared before setjmp: nothing is constructed after it
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng: " + error);
  }
  png_set_read_fn(png, &reader, ReadData);
  png_read_info(png, info);
  d.width = png_get_image_width(png, info);
  d.height = png_get_image_height(png, info);
  d.bitDepth = png_get_bit_depth(png, info);
  d.colorType = png_get_color_type(png, info);
  d.hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_colorp plte = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &plte, &entries) != 0) {
    for (int i = 0; i < entries; ++i)
      d.palette.push_back({plte[i].red, plte[i].green, plte[i].blue});
  }
  // Unpacks 1, 2 and 4-bit indices to one byte per pixel, so that raw can be indexed by pixel.
  // d.bitDepth keeps the depth stored in the file.
  if (d.bitDepth < 8) png_set_packing(png);
  if (d.bitDepth == 16) png_set_strip_16(png);
  // Must follow the transformations and precede png_get_rowbytes, which otherwise reports the size
  // of the untransformed rows.
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  raw.resize(rowBytes * d.height);
  // The pointers lead into raw, so it must not be resized after this.
  for (std::uint32_t y = 0; y < d.height; ++y) rows.push_back(raw.data() + y * rowBytes);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  const std::size_t pixels = std::size_t{d.width} * d.height;
  if (d.colorType == PNG_COLOR_TYPE_PALETTE) {
    d.indices = raw;
    d.rgb.resize(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
      // The libpng structures are already freed here, so throwing leaks nothing.
      if (raw[i] >= d.palette.size()) throw std::runtime_error("index beyond the palette");
      std::memcpy(&d.rgb[3 * i], d.palette[raw[i]].data(), 3);
    }
  } else if (d.colorType == PNG_COLOR_TYPE_RGB) {
    d.rgb = raw;
  } else {
    throw std::runtime_error("unexpected colour type " + std::to_string(d.colorType));
  }
  d.chunks = ChunkTypes(file);
  return d;
}

}  // namespace qb::test

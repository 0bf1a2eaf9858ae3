/*
 * Encodes a bitmap as PNG through libpng, or as an uncompressed BMP, and returns the file's bytes
 * in a vector. For PNG, libpng hands its output to a callback that appends to the vector and
 * reports errors to one that throws; the encoder catches this to free libpng's structs, then
 * rethrows. Indexed pixels arrive one per byte and are first packed to the bit depth, while
 * truecolour rows are passed in place. The BMP writer expects three bytes per pixel.
 */
#include "libpng_reference.h"

#include <png.h>

#include <stdexcept>
#include <string>

#include "common/le_fields.h"

namespace qb::bench {
namespace {

void Write(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}
// Needed although it does nothing: given no flush function, libpng would use its own, which treats
// the io pointer as a FILE*.
void Flush(png_structp) {}
[[noreturn]] void Fail(png_structp, png_const_charp message) {
  throw std::runtime_error(std::string("libpng: ") + message);
}

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  const auto b = ToLittleEndian(value);
  out.insert(out.end(), b.begin(), b.end());
}

}  // namespace

std::vector<std::uint8_t> LibpngEncode(const image::Bitmap& b, int level) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
  png_infop info = png_create_info_struct(png);
  try {
    png_set_write_fn(png, &out, Write, Flush);
    png_set_compression_level(png, level);
    const bool indexed = b.bitsPerPixel <= 8;
    const int depth = indexed ? b.bitsPerPixel : 8;
    png_set_IHDR(png, info, static_cast<png_uint_32>(b.width), static_cast<png_uint_32>(b.height),
                 depth, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const auto width = static_cast<std::size_t>(b.width);
    std::vector<png_color> palette(std::size_t{1} << (indexed ? depth : 0));
    std::vector<std::uint8_t> packed;
    if (indexed) {
      // A colour table shorter than 2^depth leaves the remaining entries black; a longer one is
      // cut off.
      for (std::size_t i = 0; i < palette.size() && i < b.colorTable.size(); ++i) {
        palette[i] = {b.colorTable[i].red, b.colorTable[i].green, b.colorTable[i].blue};
      }
      png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
      // Indices packed to the bit depth, the first pixel in the highest bits.
      const std::size_t rowBytes = (width * static_cast<std::size_t>(depth) + 7) / 8;
      // Zeroed because the indices are OR-ed in. Rows are rounded up to whole bytes: 5 pixels at 4
      // bits take 20 bits, so 3 bytes.
      packed.assign(rowBytes * static_cast<std::size_t>(b.height), 0);
      const std::size_t perByte = 8 / static_cast<std::size_t>(depth);
      for (std::size_t y = 0; y < static_cast<std::size_t>(b.height); ++y) {
        for (std::size_t x = 0; x < width; ++x) {
          // At depth 4, x = 0 gives shift 4 and x = 1 gives 0; at depth 1 the first pixel gets
          // shift 7.
          const auto shift =
              static_cast<unsigned>(8 - static_cast<std::size_t>(depth) * (x % perByte + 1));
          packed[y * rowBytes + x / perByte] |=
              static_cast<std::uint8_t>(b.pixels[y * width + x] << shift);
        }
      }
    }
    const std::size_t stride =
        indexed ? (width * static_cast<std::size_t>(depth) + 7) / 8 : width * 3;
    // The row pointers lead into this memory without a copy, so it must stay in place until
    // png_write_png returns.
    const std::uint8_t* pixels = indexed ? packed.data() : b.pixels.data();
    std::vector<png_bytep> rows(static_cast<std::size_t>(b.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
      rows[y] = const_cast<png_bytep>(pixels + y * stride);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  } catch (...) {
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> BmpFile(const image::Bitmap& b) {
  const auto width = static_cast<std::size_t>(b.width), height = static_cast<std::size_t>(b.height);
  // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, so a stride of 16.
  const std::size_t stride = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> out;
  out.reserve(54 + stride * height);
  out.push_back('B');
  out.push_back('M');
  Put(out, static_cast<std::uint32_t>(54 + stride * height));
  Put<std::uint32_t>(out, 0);
  Put<std::uint32_t>(out, 54);
  Put<std::uint32_t>(out, 40);
  Put(out, b.width);
  Put(out, b.height);
  Put<std::uint16_t>(out, 1);
  Put<std::uint16_t>(out, 24);
  // Compression (0 is none), image size (may be 0 when uncompressed), two resolutions and two
  // colour counts.
  for (int i = 0; i < 6; ++i) Put<std::uint32_t>(out, 0);
  // A positive height means rows from the bottom up. The test comes before the decrement, so the
  // unsigned y still reaches row 0 and the loop then ends.
  for (std::size_t y = height; y-- > 0;) {
    const std::uint8_t* row = b.pixels.data() + y * width * 3;
    for (std::size_t x = 0; x < width; ++x)
      out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    out.resize(out.size() + stride - width * 3, 0);
  }
  return out;
}

}  // namespace qb::bench

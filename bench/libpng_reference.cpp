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
void Flush(png_structp) {}
[[noreturn]] void Fail(png_structp, png_const_charp message) { throw std::runtime_error(std::string("libpng: ") + message); }

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  const auto b = ToLittleEndian(value);
  out.insert(out.end(), b.begin(), b.end());
}

}  // namespace

std::vector<std::uint8_t> LibpngEncode(const image::Bitmap& b) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
  png_infop info = png_create_info_struct(png);
  try {
    png_set_write_fn(png, &out, Write, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(b.width), static_cast<png_uint_32>(b.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(static_cast<std::size_t>(b.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
      rows[y] = const_cast<png_bytep>(b.pixels.data() + y * static_cast<std::size_t>(b.width) * 3);
    }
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
  for (int i = 0; i < 6; ++i) Put<std::uint32_t>(out, 0);
  for (std::size_t y = height; y-- > 0;) {
    const std::uint8_t* row = b.pixels.data() + y * width * 3;
    for (std::size_t x = 0; x < width; ++x) out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    out.resize(out.size() + stride - width * 3, 0);
  }
  return out;
}

}  // namespace qb::bench

#include "export/png_check.h"

#include <zlib.h>
#ifdef QB_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "export/pixel_digest.h"
#include "image/checksums.h"

namespace qb {

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

PngPixels Fail(std::string why) { return PngPixels{false, 0, std::move(why)}; }

int Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The Paeth filter undone in place; the first pixel's predictor is the byte above, as the
// Paeth of (0, b, 0) is b.
void UnPaethAny(std::uint8_t* r, const std::uint8_t* up, std::size_t n, std::size_t bpp) {
  for (std::size_t i = 0; i < bpp && i < n; ++i) r[i] = static_cast<std::uint8_t>(r[i] + up[i]);
  for (std::size_t i = bpp; i < n; ++i)
    r[i] = static_cast<std::uint8_t>(r[i] + Paeth(r[i - bpp], up[i], up[i - bpp]));
}

template <std::size_t Bpp>
void UnPaeth(std::uint8_t* r, const std::uint8_t* up, std::size_t n) {
  if (n < Bpp) {
    UnPaethAny(r, up, n, Bpp);
    return;
  }
  int a[Bpp], c[Bpp];
  for (std::size_t k = 0; k < Bpp; ++k) {
    r[k] = static_cast<std::uint8_t>(r[k] + up[k]);
    a[k] = r[k];
    c[k] = up[k];
  }
  std::size_t i = Bpp;
  for (; i + Bpp <= n; i += Bpp) {
    for (std::size_t k = 0; k < Bpp; ++k) {
      const int b = up[i + k];
      a[k] = static_cast<std::uint8_t>(r[i + k] + Paeth(a[k], b, c[k]));
      r[i + k] = static_cast<std::uint8_t>(a[k]);
      c[k] = b;
    }
  }
  for (; i < n; ++i)  // a row whose bytes are no whole number of pixels (never for these sizes)
    r[i] = static_cast<std::uint8_t>(r[i] + Paeth(r[i - Bpp], up[i], up[i - Bpp]));
}

// Unfilters and digests the rows as the inflated bytes come. libpng is not built for MinGW, and
// the check needs no more of a decoder than this.
class Rows {
 public:
  Rows(std::size_t width, std::size_t height, unsigned depth, unsigned channels,
       const std::vector<std::uint8_t>& palette)
      : width_(width),
        height_(height),
        depth_(depth),
        channels_(channels),
        bpp_(std::max<std::size_t>(1, channels * depth / 8)),
        rowBytes_((width * channels * depth + 7) / 8),
        palette_(palette),
        row_(rowBytes_ + 1),
        prior_(rowBytes_, 0),
        rgb_(width * 3) {}

  // Takes inflated bytes; false with the problem when a row cannot be unfiltered.
  bool Take(const std::uint8_t* data, std::size_t size, std::string& problem) {
    while (size > 0) {
      if (done_ == height_) {
        problem = "the image data holds more rows than the image";
        return false;
      }
      const std::size_t take = std::min(size, row_.size() - filled_);
      std::memcpy(row_.data() + filled_, data, take);
      filled_ += take;
      data += take;
      size -= take;
      if (filled_ == row_.size() && !EndRow(problem)) return false;
    }
    return true;
  }

  std::size_t Done() const { return done_; }
  std::uint32_t Digest() const { return digest_.Value(); }

 private:
  bool EndRow(std::string& problem) {
    filled_ = 0;
    std::uint8_t* r = row_.data() + 1;
    const std::uint8_t* up = prior_.data();
    const std::size_t n = rowBytes_, bpp = bpp_;
    switch (row_[0]) {
      case 0:
        break;
      case 1:
        for (std::size_t i = bpp; i < n; ++i) r[i] = static_cast<std::uint8_t>(r[i] + r[i - bpp]);
        break;
      case 2:
        for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<std::uint8_t>(r[i] + up[i]);
        break;
      case 3:
        for (std::size_t i = 0; i < n; ++i) {
          const int a = i >= bpp ? r[i - bpp] : 0;
          r[i] = static_cast<std::uint8_t>(r[i] + (a + up[i]) / 2);
        }
        break;
      case 4:
        // The common pixel sizes with their size fixed, which lets the compiler keep the
        // channels' chains side by side; the check's time is mostly this loop.
        if (bpp == 3) {
          UnPaeth<3>(r, up, n);
        } else if (bpp == 4) {
          UnPaeth<4>(r, up, n);
        } else if (bpp == 1) {
          UnPaeth<1>(r, up, n);
        } else {
          UnPaethAny(r, up, n, bpp);
        }
        break;
      default:
        problem = "row " + std::to_string(done_ + 1) + " has the unknown filter " +
                  std::to_string(row_[0]);
        return false;
    }
    std::memcpy(prior_.data(), r, rowBytes_);
    if (channels_ == 3) {
      digest_.Row(r, rowBytes_);  // R, G, B already
      ++done_;
      return true;
    }
    if (channels_ == 1 && depth_ == 8 && !palette_.empty()) return EndIndexedRow(r, problem);
    for (std::size_t x = 0; x < width_; ++x) {
      std::uint8_t* o = rgb_.data() + 3 * x;
      if (channels_ == 1) {
        const std::size_t bit = x * depth_;
        const unsigned v = (r[bit / 8] >> (8 - depth_ - bit % 8)) & ((1u << depth_) - 1);
        if (palette_.empty()) {
          o[0] = o[1] = o[2] = static_cast<std::uint8_t>(v);
        } else if (3 * v + 2 < palette_.size()) {
          std::memcpy(o, palette_.data() + std::size_t{3} * v, 3);
        } else {
          problem = "a palette index beyond the palette in row " + std::to_string(done_ + 1);
          return false;
        }
      } else {
        std::memcpy(o, r + x * channels_, 3);  // the alpha of RGBA left aside
      }
    }
    digest_.Row(rgb_.data(), rgb_.size());
    ++done_;
    return true;
  }

  // The usual indexed row, a byte a pixel, looked up without the bit arithmetic of the others.
  bool EndIndexedRow(const std::uint8_t* r, std::string& problem) {
    const std::size_t entries = palette_.size() / 3;
    std::uint8_t* o = rgb_.data();
    for (std::size_t x = 0; x < width_; ++x, o += 3) {
      const std::size_t v = r[x];
      if (v >= entries) {
        problem = "a palette index beyond the palette in row " + std::to_string(done_ + 1);
        return false;
      }
      std::memcpy(o, palette_.data() + 3 * v, 3);
    }
    digest_.Row(rgb_.data(), rgb_.size());
    ++done_;
    return true;
  }

  std::size_t width_, height_;
  unsigned depth_, channels_;
  std::size_t bpp_, rowBytes_;
  const std::vector<std::uint8_t>& palette_;
  std::vector<std::uint8_t> row_, prior_, rgb_;
  std::size_t filled_ = 0, done_ = 0;
  PixelDigestBuilder digest_;
};

}  // namespace

PngPixels DecodePngPixels(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return Fail("it is no PNG file");
  std::size_t at = 8;
  std::vector<std::uint8_t> palette;
  std::uint32_t width = 0, height = 0;
  unsigned depth = 0, channels = 0;
  bool header = false, ended = false, indexed = false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return Fail("zlib cannot be started");
  struct Ender {
    z_stream& z;
    ~Ender() { inflateEnd(&z); }
  } ender{z};
  std::unique_ptr<Rows> rows;
  std::vector<std::uint8_t> out(1 << 16);
  int zstatus = Z_OK;
  std::vector<std::uint8_t> zdata;
  while (!ended) {
    if (size - at < 12) return Fail("it ends inside a chunk");
    const std::uint32_t length = BigEndian32(data + at);
    if (length > size - at - 12) return Fail("it ends inside a chunk");
    const std::uint8_t* type = data + at + 4;
    const std::uint8_t* body = type + 4;
    if (image::checksum::Crc32(0, type, length + 4) != BigEndian32(body + length))
      return Fail("the CRC of its " + std::string(reinterpret_cast<const char*>(type), 4) +
                  " chunk is wrong");
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (name == "IHDR") {
      if (length != 13) return Fail("its header is not 13 bytes");
      width = BigEndian32(body);
      height = BigEndian32(body + 4);
      depth = body[8];
      const unsigned colour = body[9];
      indexed = colour == 3;
      if (body[12] != 0) return Fail("it is interlaced, which the export never writes");
      channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 6 ? 4 : 0;
      if (channels == 0 || (colour != 3 && colour != 0 && depth != 8) || depth == 0 || depth > 8)
        return Fail("its colour type " + std::to_string(colour) + " at " + std::to_string(depth) +
                    " bits is not one the export writes");
      header = true;
    } else if (name == "PLTE") {
      palette.assign(body, body + length);
    } else if (name == "IDAT") {
      if (!header) return Fail("its image data comes before its header");
      if (!rows) {
        if (indexed && palette.empty()) return Fail("it is indexed but has no palette");
        rows = std::make_unique<Rows>(width, height, depth, channels, palette);
      }
#ifdef QB_HAVE_LIBDEFLATE
      zdata.insert(zdata.end(), body, body + length);  // inflated whole once all is here
#else
      z.next_in = const_cast<Bytef*>(body);
      z.avail_in = length;
      while (z.avail_in > 0 && zstatus != Z_STREAM_END) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        zstatus = inflate(&z, Z_NO_FLUSH);
        if (zstatus != Z_OK && zstatus != Z_STREAM_END)
          return Fail("its image data does not inflate (zlib: " +
                      std::string(z.msg ? z.msg : "error") + ")");
        std::string problem;
        if (!rows->Take(out.data(), out.size() - z.avail_out, problem)) return Fail(problem);
      }
#endif
    } else if (name == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!rows) return Fail("it holds no image data");
#ifdef QB_HAVE_LIBDEFLATE
  {
    // The image's size is known, so its data inflates in one call, several times zlib's speed.
    const std::uint64_t expected =
        static_cast<std::uint64_t>(height) *
        ((static_cast<std::uint64_t>(width) * channels * depth + 7) / 8 + 1);
    if (expected > (std::uint64_t{1} << 32)) return Fail("its image is larger than any bitmap");
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[expected + 1]);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (d == nullptr) return Fail("the decompressor cannot be had");
    std::size_t actual = 0;
    const libdeflate_result r =
        libdeflate_zlib_decompress(d, zdata.data(), zdata.size(), pixels.get(),
                                   static_cast<std::size_t>(expected) + 1, &actual);
    libdeflate_free_decompressor(d);
    if (r != LIBDEFLATE_SUCCESS)
      return Fail(r == LIBDEFLATE_INSUFFICIENT_SPACE
                      ? "its image data holds more rows than the image"
                      : "its image data does not inflate");
    std::string problem;
    if (!rows->Take(pixels.get(), actual, problem)) return Fail(problem);
    zstatus = Z_STREAM_END;
  }
#endif
  // What zlib still holds once the input is all given.
  while (zstatus == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    zstatus = inflate(&z, Z_FINISH);
    std::string problem;
    if (!rows->Take(out.data(), out.size() - z.avail_out, problem)) return Fail(problem);
  }
  if (zstatus != Z_STREAM_END) return Fail("its image data ends before the zlib stream does");
  if (rows->Done() != height)
    return Fail("its image data ends after " + std::to_string(rows->Done()) + " of " +
                std::to_string(height) + " rows");
  return PngPixels{true, rows->Digest(), {}};
}

}  // namespace qb

// DecodePng without libpng, for targets that have zlib only: the chunks are checked, the image data
// inflated and unfiltered as the PNG format defines. Non-interlaced indexed and truecolour
// images are read, which is all that BitmapToPng writes.
#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "images/png_decode.h"

namespace qb::test {
namespace {

// Reads a big-endian number. The bytes are widened before the shift, because a byte promoted to
// int could be shifted into the sign bit.
std::uint32_t Be32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

[[noreturn]] void Invalid(const std::string& why) { throw std::runtime_error("png: " + why); }

// Inflates the whole stream in one call into a buffer of exactly the expected size. Only a stream
// that ends and fills the buffer is accepted.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& data, std::size_t expected) {
  std::vector<std::uint8_t> out(expected);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) Invalid("inflateInit failed");
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const std::size_t produced = out.size() - z.avail_out;
  // Comes before the checks, so that zlib's state is freed when one of them throws.
  inflateEnd(&z);
  if (rc != Z_STREAM_END)
    Invalid(rc == Z_BUF_ERROR ? "too much image data" : "bad image data stream");
  if (produced != expected) Invalid("too little image data");
  return out;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 30, c =
// 12 the estimate is 28, the distances are 18, 2 and 16, and the result is 30.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the filter of every row in place; gives the rows without their filter bytes.
std::vector<std::uint8_t> Unfilter(const std::vector<std::uint8_t>& data, std::size_t rowBytes,
                                   std::uint32_t height, std::size_t bpp) {
  std::vector<std::uint8_t> rows(rowBytes * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    // Each row in data is one filter byte and rowBytes of samples, hence the stride of rowBytes +
    // 1. Inflate has made sure that data holds height such rows.
    const std::uint8_t type = data[y * (rowBytes + 1)];
    const std::uint8_t* in = &data[y * (rowBytes + 1) + 1];
    std::uint8_t* out = &rows[y * rowBytes];
    const std::uint8_t* up = y == 0 ? nullptr : out - rowBytes;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // The neighbours are the byte one pixel to the left, the one above and the one above left.
      // They are read from the output, because filters refer to restored bytes, and count as 0
      // outside the image.
      const int a = i >= bpp ? out[i - bpp] : 0;
      const int b = up != nullptr ? up[i] : 0;
      const int c = i >= bpp && up != nullptr ? up[i - bpp] : 0;
      int v = in[i];
      switch (type) {
        case 0:
          break;
        case 1:
          v += a;
          break;
        case 2:
          v += b;
          break;
        case 3:
          // The sum is an int and does not wrap: 200 and 100 average to 150.
          v += (a + b) / 2;
          break;
        case 4:
          v += Paeth(a, b, c);
          break;
        default:
          Invalid("bad filter type " + std::to_string(type));
      }
      // Filters work modulo 256, so 200 + 100 = 300 is stored as 44.
      out[i] = static_cast<std::uint8_t>(v);
    }
  }
  return rows;
}

}  // namespace

DecodedPng DecodePng(const std::vector<std::uint8_t>& file) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) Invalid("not a PNG file");
  DecodedPng d;
  std::vector<std::uint8_t> idat;
  bool haveHeader = false, ended = false;
  int interlace = 0;
  std::size_t at = 8;
  // Only IEND ends the loop; a file without it runs into the size check below. Bytes after IEND
  // are not looked at.
  while (!ended) {
    if (at + 12 > file.size()) Invalid("file ends inside a chunk");
    const std::uint32_t length = Be32(&file[at]);
    // The check above guarantees 12 bytes from at on, so this subtraction cannot wrap, and body +
    // length + 4 stays inside the file.
    if (length > file.size() - at - 12) Invalid("chunk longer than the file");
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const std::uint8_t* body = &file[at + 8];
    // The CRC covers the type and the data but not the length field, so it starts at at + 4 and
    // spans length + 4 bytes.
    const auto crc = static_cast<std::uint32_t>(crc32(0, &file[at + 4], length + 4));
    if (crc != Be32(body + length)) Invalid("CRC error in " + type);
    d.chunks.push_back(type);
    if (type == "IHDR") {
      if (length != 13) Invalid("bad IHDR");
      d.width = Be32(body);
      d.height = Be32(body + 4);
      d.bitDepth = body[8];
      d.colorType = body[9];
      interlace = body[12];
      haveHeader = true;
    } else if (!haveHeader) {
      Invalid("IHDR is not the first chunk");
    } else if (type == "PLTE") {
      if (length % 3 != 0) Invalid("bad PLTE");
      for (std::uint32_t i = 0; i < length; i += 3)
        d.palette.push_back({body[i], body[i + 1], body[i + 2]});
    } else if (type == "tRNS") {
      d.hasTransparency = true;
    } else if (type == "IDAT") {
      // The data of all IDAT chunks forms one zlib stream that may be split at any byte, so it is
      // joined before inflating.
      idat.insert(idat.end(), body, body + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + std::size_t{length};
  }
  if (d.width == 0 || d.height == 0) Invalid("empty image");
  if (interlace != 0) Invalid("interlaced images are not read here");
  int channels = 0;
  if (d.colorType == 3) {
    channels = 1;
    if (d.bitDepth != 1 && d.bitDepth != 2 && d.bitDepth != 4 && d.bitDepth != 8)
      Invalid("bad bit depth");
  } else if (d.colorType == 2) {
    channels = 3;
    if (d.bitDepth != 8 && d.bitDepth != 16) Invalid("bad bit depth");
  } else {
    Invalid("unexpected colour type " + std::to_string(d.colorType));
  }
  const std::size_t bitsPerPixel = std::size_t(channels) * std::size_t(d.bitDepth);
  // Rows are rounded up to whole bytes: nine 1-bit pixels give (9 + 7) / 8 = 2.
  const std::size_t rowBytes = (std::size_t{d.width} * bitsPerPixel + 7) / 8;
  // The distance to the left neighbour when unfiltering, at least one byte: 1 for packed indices,
  // 3 for 8-bit RGB, 6 for 16-bit RGB.
  const std::size_t bpp = bitsPerPixel < 8 ? 1 : bitsPerPixel / 8;
  const auto rows = Unfilter(Inflate(idat, (rowBytes + 1) * d.height), rowBytes, d.height, bpp);

  const std::size_t pixels = std::size_t{d.width} * d.height;
  d.rgb.resize(pixels * 3);
  if (d.colorType == 3) {
    d.indices.resize(pixels);
    const int perByte = 8 / d.bitDepth;
    const int mask = (1 << d.bitDepth) - 1;
    for (std::uint32_t y = 0; y < d.height; ++y) {
      for (std::uint32_t x = 0; x < d.width; ++x) {
        const std::uint8_t byte = rows[y * rowBytes + x / perByte];
        // The leftmost pixel sits in the highest bits. At depth 2 the pixels of a byte use shifts
        // 6, 4, 2 and 0.
        const int shift = 8 - d.bitDepth * (1 + int(x % perByte));
        const std::uint8_t index = static_cast<std::uint8_t>((byte >> shift) & mask);
        if (index >= d.palette.size()) Invalid("index beyond the palette");
        const std::size_t i = std::size_t{y} * d.width + x;
        d.indices[i] = index;
        std::memcpy(&d.rgb[3 * i], d.palette[index].data(), 3);
      }
    }
  } else {
    const std::size_t step = d.bitDepth == 16 ? 2 : 1;  // of 16-bit samples, the high byte
    for (std::size_t i = 0; i < pixels * 3; ++i) {
      // i counts samples over the whole image: at width 2 a row has 6 samples, so i = 7 is row 1,
      // sample 1.
      const std::size_t y = i / (std::size_t{d.width} * 3);
      const std::size_t inRow = i % (std::size_t{d.width} * 3);
      d.rgb[i] = rows[y * rowBytes + inRow * step];
    }
  }
  return d;
}

}  // namespace qb::test

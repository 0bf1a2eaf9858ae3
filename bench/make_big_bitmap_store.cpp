// Writes a version-5 store of one clip whose one item is a large bitmap, for the memory benchmark
// of image conversion: 8192 x 8192 at 24 or 32 bits per pixel, or run-length compressed at 8 bits
// (8192 x 8192 or the largest the loader takes, 16384 x 16384). The content is photo-like (smooth
// gradients with a little grain; bands of one index when run-length compressed) or noise, stored
// bottom-up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/v5_writer.h"

using namespace qb::fixtures;

namespace {

constexpr int kSide = 8192;

// Scrambles a value without keeping state, so a pixel depends on its coordinates alone and rows
// can be produced in any order. The steps are invertible, so different inputs give different
// results.
std::uint32_t Mix(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  return v ^ (v >> 16);
}

// R, G, B of pixel (x, y), y counted from the top.
void Pixel(bool noise, int x, int y, std::uint8_t rgb[3]) {
  // The factor 8209 exceeds the side of 8192, so no two pixels share an input to Mix.
  const std::uint32_t grain =
      Mix(static_cast<std::uint32_t>(y) * 8209u + static_cast<std::uint32_t>(x));
  if (noise) {
    rgb[0] = static_cast<std::uint8_t>(grain);
    rgb[1] = static_cast<std::uint8_t>(grain >> 8);
    rgb[2] = static_cast<std::uint8_t>(grain >> 16);
    return;
  }
  // A grain of -3 to 4, added to red and blue and subtracted from green.
  const int g = static_cast<int>(grain & 7) - 3;
  const int r = (x / 40 + y / 80) % 256, gr = (y / 36) % 256,
            b = ((x + y) / 72 + (x ^ y) / 512) % 256;
  rgb[0] = static_cast<std::uint8_t>(r + g);
  rgb[1] = static_cast<std::uint8_t>(gr - g);
  rgb[2] = static_cast<std::uint8_t>(b + g);
}

void Put32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Writes the header, then one row at a time from a reused buffer, so memory use stays at about one
// row whatever the image size. bpp must be 24 or 32.
void WriteBmp(const std::string& path, int bpp, bool noise) {
  const std::uint32_t bytesPerPixel = static_cast<std::uint32_t>(bpp / 8);
  const std::uint32_t stride = (kSide * bytesPerPixel + 3) / 4 * 4;
  // 201,326,592 bytes at 24 bits and 268,435,456 at 32, so the 32-bit size fields suffice.
  const std::uint32_t imageSize = stride * kSide;
  std::vector<char> head;
  head.push_back('B');
  head.push_back('M');
  Put32(head, 54 + imageSize);
  Put32(head, 0);
  Put32(head, 54);
  Put32(head, 40);
  Put32(head, kSide);
  Put32(head, kSide);  // bottom-up
  // Two 16-bit fields in one write: the plane count 1 in the low half and the bit depth in the
  // high half, 0x00180001 for 24 bits.
  Put32(head, 1 | static_cast<std::uint32_t>(bpp) << 16);
  Put32(head, 0);
  Put32(head, imageSize);
  Put32(head, 2835);
  Put32(head, 2835);
  Put32(head, 0);
  Put32(head, 0);
  std::ofstream file(path, std::ios::binary);
  file.write(head.data(), static_cast<std::streamsize>(head.size()));
  std::vector<char> row(stride, 0);
  for (int y = kSide - 1; y >= 0; --y) {
    for (int x = 0; x < kSide; ++x) {
      std::uint8_t rgb[3];
      Pixel(noise, x, y, rgb);
      char* p = row.data() + static_cast<std::size_t>(x) * bytesPerPixel;
      // BMP stores blue, green, red, the reverse of what Pixel returns.
      p[0] = static_cast<char>(rgb[2]);
      p[1] = static_cast<char>(rgb[1]);
      p[2] = static_cast<char>(rgb[0]);
      if (bpp == 32) p[3] = static_cast<char>(0xFF);
    }
    file.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  // A stream keeps its failed state, so this one test also covers the opening and the earlier
  // writes.
  if (!file) {
    std::fprintf(stderr, "make_big_bitmap_store: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// The index of pixel (x, y) of a run-length bitmap, y counted from the top.
std::uint8_t RleIndex(bool noise, int x, int y) {
  // As in Pixel, the factor 16411 exceeds the largest side, 16384, so each pixel has its own
  // input; the index is the low byte of the result.
  if (noise)
    return static_cast<std::uint8_t>(
        Mix(static_cast<std::uint32_t>(y) * 16411u + static_cast<std::uint32_t>(x)));
  // Along a row the index can change at multiples of 48 and of 1024, so the runs are at most 48
  // long.
  return static_cast<std::uint8_t>((x / 48 + y / 96 + (x ^ y) / 1024) % 256);
}

// One row of indices as RLE8: runs of three or more as runs, the rest as literal runs (three to
// 255 indices, padded to 16 bits) or runs of one; then the end of line.
void AppendRle8Row(const std::vector<std::uint8_t>& row, std::vector<char>& out) {
  std::size_t x = 0;
  const std::size_t n = row.size();
  // Length of the run of equal indices at a position, capped at 255 because the count is stored in
  // one byte. The position must be below n.
  const auto runAt = [&](std::size_t at) {
    std::size_t len = 1;
    while (at + len < n && len < 255 && row[at + len] == row[at]) ++len;
    return len;
  };
  while (x < n) {
    const std::size_t run = runAt(x);
    if (run >= 3) {
      out.push_back(static_cast<char>(run));
      out.push_back(static_cast<char>(row[x]));
      x += run;
      continue;
    }
    // Collects indices up to the next run of three or more. The run at x is shorter than three
    // here, so len becomes at least 1 and the outer loop advances.
    std::size_t len = 0;
    while (x + len < n && len < 255 && runAt(x + len) < 3) ++len;
    // After a zero byte, the values 0, 1 and 2 are RLE8 commands (end of line, end of bitmap,
    // move), so a literal run cannot be shorter than three. The indices 5 9 become 1 5 1 9.
    if (len < 3) {
      for (std::size_t i = 0; i < len; ++i) {
        out.push_back(1);
        out.push_back(static_cast<char>(row[x + i]));
      }
    } else {
      // The indices 5 6 7 become 0 3 5 6 7 0, the last zero being the padding.
      out.push_back(0);
      out.push_back(static_cast<char>(len));
      for (std::size_t i = 0; i < len; ++i) out.push_back(static_cast<char>(row[x + i]));
      if (len % 2 != 0) out.push_back(0);
    }
    x += len;
  }
  out.push_back(0);
  out.push_back(0);
}

void WriteRle8(const std::string& path, int side, bool noise) {
  std::ofstream file(path, std::ios::binary);
  // The compressed size is known after the last row, so zeros hold the place of the header (54
  // bytes) and the palette (256 entries of 4 bytes).
  std::vector<char> head(54 + 1024, 0);
  file.write(head.data(), static_cast<std::streamsize>(head.size()));  // written again below
  std::vector<std::uint8_t> row(static_cast<std::size_t>(side));
  std::vector<char> data;
  std::uint64_t dataBytes = 0;
  for (int y = side - 1; y >= 0; --y) {
    for (int x = 0; x < side; ++x) row[static_cast<std::size_t>(x)] = RleIndex(noise, x, y);
    data.clear();
    AppendRle8Row(row, data);
    // Rows go out bottom-up, so y = 0 is the last one; 0 1 marks the end of the bitmap.
    if (y == 0) {
      data.push_back(0);
      data.push_back(1);
    }
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    dataBytes += data.size();
  }
  head.clear();
  head.push_back('B');
  head.push_back('M');
  Put32(head, static_cast<std::uint32_t>(54 + 1024 + dataBytes));
  Put32(head, 0);
  Put32(head, 54 + 1024);
  Put32(head, 40);
  Put32(head, static_cast<std::uint32_t>(side));
  Put32(head, static_cast<std::uint32_t>(side));  // bottom-up
  Put32(head, 1 | 8u << 16);
  Put32(head, 1);  // RLE8
  Put32(head, static_cast<std::uint32_t>(dataBytes));
  Put32(head, 2835);
  Put32(head, 2835);
  Put32(head, 256);
  Put32(head, 0);
  // Entries are blue, green, red and a reserved zero: index 10 is blue 10, green 245, red 70. Blue
  // equals the index, so no two entries are alike.
  for (int i = 0; i < 256; ++i) {
    head.push_back(static_cast<char>(i));
    head.push_back(static_cast<char>(255 - i));
    head.push_back(static_cast<char>((i * 7) & 0xFF));
    head.push_back(0);
  }
  // The header must again be exactly 1078 bytes: a longer one would overwrite the first row, a
  // shorter one leave zeros in the palette.
  file.seekp(0);
  file.write(head.data(), static_cast<std::streamsize>(head.size()));
  if (!file) {
    std::fprintf(stderr, "make_big_bitmap_store: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // argc is tested first, so argv[4] is read when it exists; the next condition guards argv[2] and
  // argv[3] the same way.
  const bool rle8 = argc == 5 && std::strcmp(argv[2], "rle8") == 0 &&
                    (std::strcmp(argv[4], "8192") == 0 || std::strcmp(argv[4], "16384") == 0);
  if ((argc != 4 && !rle8) ||
      (!rle8 && std::strcmp(argv[2], "24") != 0 && std::strcmp(argv[2], "32") != 0) ||
      (std::strcmp(argv[3], "photo") != 0 && std::strcmp(argv[3], "noise") != 0)) {
    std::fprintf(stderr,
                 "usage: make_big_bitmap_store DIR 24|32 photo|noise\n"
                 "       make_big_bitmap_store DIR rle8 photo|noise 8192|16384\n");
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  const bool noise = std::strcmp(argv[3], "noise") == 0;
  // Deletes everything under DIR, so it must stay after the argument checks.
  std::filesystem::remove_all(root);
  CollSpec coll;
  coll.title = "Big bitmap";
  coll.clips.push_back(MakeClip(1, "bitmap", {ImageItem(1)}, 45000.5));
  // Has to precede the bitmap: the folder was just removed, and std::ofstream does not create
  // folders.
  WriteCollection(root + "Images/", coll);
  if (rle8) {
    const int side = std::atoi(argv[4]);
    WriteRle8(root + "Images/I1.bmp", side, noise);
    std::printf("%d x %d run-length at 8 bits (%s) in %s\n", side, side, argv[3], root.c_str());
    return 0;
  }
  const int bpp = std::atoi(argv[2]);
  WriteBmp(root + "Images/I1.bmp", bpp, noise);
  std::printf("%d x %d at %d bits (%s) in %s\n", kSide, kSide, bpp, argv[3], root.c_str());
  return 0;
}

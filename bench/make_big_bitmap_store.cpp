// Writes a version-5 store of one clip whose one item is the largest bitmap the loader takes
// (8192 x 8192), for the memory benchmark of image conversion. The content is photo-like (smooth
// gradients with a little grain) or noise, at 24 or 32 bits per pixel, stored bottom-up.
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

std::uint32_t Mix(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  return v ^ (v >> 16);
}

// R, G, B of pixel (x, y), y counted from the top.
void Pixel(bool noise, int x, int y, std::uint8_t rgb[3]) {
  const std::uint32_t grain = Mix(static_cast<std::uint32_t>(y) * 8209u + static_cast<std::uint32_t>(x));
  if (noise) {
    rgb[0] = static_cast<std::uint8_t>(grain);
    rgb[1] = static_cast<std::uint8_t>(grain >> 8);
    rgb[2] = static_cast<std::uint8_t>(grain >> 16);
    return;
  }
  const int g = static_cast<int>(grain & 7) - 3;
  const int r = (x / 40 + y / 80) % 256, gr = (y / 36) % 256, b = ((x + y) / 72 + (x ^ y) / 512) % 256;
  rgb[0] = static_cast<std::uint8_t>(r + g);
  rgb[1] = static_cast<std::uint8_t>(gr - g);
  rgb[2] = static_cast<std::uint8_t>(b + g);
}

void Put32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void WriteBmp(const std::string& path, int bpp, bool noise) {
  const std::uint32_t bytesPerPixel = static_cast<std::uint32_t>(bpp / 8);
  const std::uint32_t stride = (kSide * bytesPerPixel + 3) / 4 * 4;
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
      p[0] = static_cast<char>(rgb[2]);
      p[1] = static_cast<char>(rgb[1]);
      p[2] = static_cast<char>(rgb[0]);
      if (bpp == 32) p[3] = static_cast<char>(0xFF);
    }
    file.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  if (!file) {
    std::fprintf(stderr, "make_big_bitmap_store: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[2], "24") != 0 && std::strcmp(argv[2], "32") != 0) ||
      (std::strcmp(argv[3], "photo") != 0 && std::strcmp(argv[3], "noise") != 0)) {
    std::fprintf(stderr, "usage: make_big_bitmap_store DIR 24|32 photo|noise\n");
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  const int bpp = std::atoi(argv[2]);
  const bool noise = std::strcmp(argv[3], "noise") == 0;
  std::filesystem::remove_all(root);
  CollSpec coll;
  coll.title = "Big bitmap";
  coll.clips.push_back(MakeClip(1, "bitmap", {ImageItem(1)}, 45000.5));
  WriteCollection(root + "Images/", coll);
  WriteBmp(root + "Images/I1.bmp", bpp, noise);
  std::printf("%d x %d at %d bits (%s) in %s\n", kSide, kSide, bpp, argv[3], root.c_str());
  return 0;
}

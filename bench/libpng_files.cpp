// The libpng side of the real-image benchmark: loads each BMP file and writes it as PNG by
// libpng's defaults, so that a whole process can be timed as the other encoders are.
//
// Usage: libpng_files OUT_DIR BMP_FILE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "image/bitmap.h"
#include "libpng_reference.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: libpng_files OUT_DIR BMP_FILE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const qb::image::Bitmap bitmap = qb::image::LoadBitmapFromMemory(bytes.data(), bytes.size());
    const std::vector<std::uint8_t> png = qb::bench::LibpngEncode(bitmap);
    const std::filesystem::path out =
        std::filesystem::path(argv[1]) / std::filesystem::path(argv[i]).stem();
    std::ofstream(out.string() + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  return 0;
}

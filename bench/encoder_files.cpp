// The encoders alone on the bitmaps of BMP files, in memory, on the calling thread: BitmapToPng
// on one worker (kept from image to image, as a run keeps it) and libpng at level 1. Every run
// encodes all the files once with each encoder, the encoders taking turns.
//
// Usage: encoder_files [--ours-only] RUNS BMP_FILE...   (--ours-only: BitmapToPng alone, for a
// profile of it)
// Prints one line per encoder and run: "<encoder> <run> <seconds> <png bytes> <cpu seconds>" (the
// process's processor time, which a busy machine's other work does not add to), and first
// "pixels <bytes>": the raw pixel bytes encoded per run (width x height x 3 for truecolour, one
// byte per pixel for indexed bitmaps, as the encoder takes them). Last, it checks every PNG:
// the same bytes on 1 and 4 workers, and decoded by libpng, the bitmap's pixels ("checked N");
// it ends with status 1 when one differs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "image/bitmap.h"
#include "image/images.h"
#include "images/png_decode.h"
#include "libpng_reference.h"

namespace {

class VectorSink final : public qb::image::ByteSink {
 public:
  void Append(const std::uint8_t* data, std::size_t size) override {
    bytes.insert(bytes.end(), data, data + size);
  }
  std::vector<std::uint8_t> bytes;
};

class CountingSink final : public qb::image::ByteSink {
 public:
  void Append(const std::uint8_t*, std::size_t size) override { bytes += size; }
  std::size_t bytes = 0;
};

double Cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool oursOnly = argc > 1 && std::string_view(argv[1]) == "--ours-only";
  if (oursOnly) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: encoder_files [--ours-only] RUNS BMP_FILE...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<qb::image::Bitmap> bitmaps;
  std::size_t pixels = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    bitmaps.push_back(qb::image::LoadBitmapFromMemory(bytes.data(), bytes.size()));
    pixels += bitmaps.back().pixels.size();
  }
  std::printf("pixels %zu\n", pixels);
  qb::image::PngWorkers workers(1);
  for (int r = 0; r < runs; ++r) {
    double start = Now(), cpu = Cpu();
    CountingSink ours;
    for (const auto& b : bitmaps) qb::image::BitmapToPng(b, workers, ours);
    std::printf("ours %d %.6f %zu %.6f\n", r, Now() - start, ours.bytes, Cpu() - cpu);
    if (oursOnly) continue;
    start = Now();
    cpu = Cpu();
    std::size_t libpng = 0;
    for (const auto& b : bitmaps) libpng += qb::bench::LibpngEncode(b, 1).size();
    std::printf("libpng1 %d %.6f %zu %.6f\n", r, Now() - start, libpng, Cpu() - cpu);
    std::fflush(stdout);
  }
  qb::image::PngWorkers four(4);
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    const auto& b = bitmaps[i];
    VectorSink one, several;
    qb::image::BitmapToPng(b, workers, one);
    qb::image::BitmapToPng(b, four, several);
    const qb::test::DecodedPng png = qb::test::DecodePng(one.bytes);
    const bool same = one.bytes == several.bytes;
    const bool samePixels = (b.bitsPerPixel <= 8 ? png.indices : png.rgb) == b.pixels;
    if (!same || !samePixels) {
      std::fprintf(stderr, "%s: %s\n", argv[i + 2],
                   !same ? "the PNG differs on 4 workers" : "the PNG's pixels differ");
      return 1;
    }
  }
  std::printf("checked %zu\n", bitmaps.size());
  return 0;
}

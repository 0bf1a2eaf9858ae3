// BitmapToPng against libpng at its defaults, on a screenshot-like and a photo-like bitmap.
//
// Bytes per second count the raw pixels (width x height x 3). Counters: png_bytes, the PNG's
// size. "threads": the workers of a pool made for each image (BitmapToPng-kept: the workers of a
// pool kept from image to image); times are wall-clock. FinalBlock: the walk that finds each
// segment's final block, in compressed bytes per second. With --write-samples DIR the program
// writes the samples as BMP files and ends (for encoders outside this program; see
// tools/bench-images.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "image/deflate_tail.h"
#include "image/images.h"
#include "image/png_encode.h"
#include "image/png_idat.h"
#include "image_samples.h"
#include "libpng_reference.h"

namespace qb::bench {
namespace {

const image::Bitmap& Sample(const std::string& name) {
  static const std::map<std::string, image::Bitmap> samples = {
      {"screenshot", ScreenshotLike(1920, 1080)},
      {"photo", PhotoLike(1920, 1080)},
      {"screenshot4k", ScreenshotLike(3840, 2160)},
  };
  return samples.at(name);
}

// Counts the PNG's bytes and lets them go.
class CountingSink final : public image::ByteSink {
 public:
  void Append(const std::uint8_t*, std::size_t size) override { bytes += size; }
  std::size_t bytes = 0;
};

std::size_t EncodedSize(const image::Bitmap& b, image::PngWorkers& workers,
                        image::deflate::Backend backend) {
  CountingSink sink;
  image::png::Encode(b, workers, backend, sink);
  return sink.bytes;
}

void Report(benchmark::State& state, const image::Bitmap& b, std::size_t pngBytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(b.pixels.size()));
  state.counters["png_bytes"] = static_cast<double>(pngBytes);
}

void Libpng(benchmark::State& state, const std::string& name) {
  const image::Bitmap& b = Sample(name);
  std::size_t size = 0;
  for (auto _ : state) size = LibpngEncode(b).size();
  Report(state, b, size);
}

void Ours(benchmark::State& state, const std::string& name, image::deflate::Backend backend) {
  const image::Bitmap& b = Sample(name);
  const auto threads = static_cast<unsigned>(state.range(0));
  std::size_t size = 0;
  for (auto _ : state) {
    image::PngWorkers workers(threads);  // threads of its own for this image
    size = EncodedSize(b, workers, backend);
  }
  Report(state, b, size);
}

// The walk over a segment's deflate blocks that finds its final block, on the sample's pixels cut
// into segments and compressed as the encoder does; bytes per second count the compressed bytes.
void FinalBlock(benchmark::State& state, const std::string& name) {
  const image::Bitmap& b = Sample(name);
  const auto compressor = image::deflate::MakeSegmentCompressor(image::deflate::Backend::Fastest);
  std::vector<std::vector<std::uint8_t>> streams;
  std::size_t total = 0;
  for (std::size_t at = 0; at < b.pixels.size(); at += image::png::kSegmentBytes) {
    streams.emplace_back();
    const std::size_t n = std::min(image::png::kSegmentBytes, b.pixels.size() - at);
    compressor->Compress(b.pixels.data() + at, n, image::deflate::Search::Fast, true,
                         streams.back());
    total += streams.back().size();
  }
  for (auto _ : state) {
    for (const auto& s : streams)
      benchmark::DoNotOptimize(image::deflate::FindFinalBlock(s.data(), s.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(total));
}

// The same on workers kept from image to image, as a run keeps them.
void OursKept(benchmark::State& state, const std::string& name) {
  const image::Bitmap& b = Sample(name);
  image::PngWorkers workers(static_cast<unsigned>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) size = EncodedSize(b, workers, image::deflate::Backend::Fastest);
  Report(state, b, size);
}

void Register() {
  for (const std::string name : {"screenshot", "photo", "screenshot4k"}) {
    benchmark::RegisterBenchmark(("libpng/" + name).c_str(), Libpng, name)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BitmapToPng/" + name).c_str(), Ours, name,
                                 image::deflate::Backend::Fastest)
        ->ArgName("threads")
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BitmapToPng-kept/" + name).c_str(), OursKept, name)
        ->ArgName("threads")
        ->Arg(1)
        ->Arg(4)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BitmapToPng-zlib/" + name).c_str(), Ours, name,
                                 image::deflate::Backend::Zlib)
        ->ArgName("threads")
        ->Arg(1)
        ->Arg(4)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("FinalBlock/" + name).c_str(), FinalBlock, name)
        ->Unit(benchmark::kMillisecond);
  }
}

int WriteSamples(const std::string& dir) {
  for (const char* name : {"screenshot", "photo", "screenshot4k"}) {
    const auto bytes = BmpFile(Sample(name));
    std::ofstream(dir + "/" + name + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}

}  // namespace
}  // namespace qb::bench

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-samples") == 0)
    return qb::bench::WriteSamples(argv[2]);
  qb::bench::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The DATA text of a bitmap item: Base64 made as the PNG's pieces come is the Base64 of the whole
// PNG, whatever the PNG's length modulo three and the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "export/encodings.h"
#include "export/png_text.h"
#include "image/bitmap.h"
#include "image/images.h"
#include "images/png_bytes.h"

namespace qb {
namespace {

image::Bitmap Noise24(std::int32_t width, std::int32_t height, unsigned seed) {
  image::Bitmap b;
  b.width = width;
  b.height = height;
  b.bitsPerPixel = 24;
  std::mt19937 random(seed);
  b.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < b.pixels.size(); ++i)
    b.pixels[i] = static_cast<std::uint8_t>(i % 7 == 0 ? random() : i / 300);
  return b;
}

TEST(PngText, IsTheBase64OfTheWholePng) {
  std::vector<std::size_t> remainders;
  for (const auto& [width, height] :
       std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {17, 5}, {640, 480}, {900, 700}}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const image::Bitmap b = Noise24(width, height, seed);
      const std::vector<std::uint8_t> png = test::PngBytes(b, 1);
      remainders.push_back(png.size() % 3);
      const std::string want = Base64Encode(png.data(), png.size());
      for (unsigned threads : {1u, 3u, 0u}) {
        EXPECT_EQ(BitmapToPngBase64(b, threads), want)
            << width << "x" << height << " seed " << seed << " threads " << threads;
      }
      EXPECT_GE(image::PngBytesBound(b), png.size());
    }
  }
  // The cases cover every length modulo three.
  for (std::size_t r = 0; r < 3; ++r)
    EXPECT_NE(std::count(remainders.begin(), remainders.end(), r), 0) << r;
}

// A sink that fails after some bytes ends the encoding with its error, on any number of threads.
TEST(PngText, ASinkThatFailsEndsTheEncodingWithItsError) {
  class FailingSink final : public image::ByteSink {
   public:
    explicit FailingSink(std::size_t limit) : limit_(limit) {}
    void Append(const std::uint8_t*, std::size_t size) override {
      taken_ += size;
      if (taken_ > limit_) throw std::runtime_error("sink full");
    }

   private:
    std::size_t limit_, taken_ = 0;
  };
  const image::Bitmap b = Noise24(900, 700, 5);
  for (unsigned threads : {1u, 4u}) {
    for (std::size_t limit : {std::size_t{10}, std::size_t{300000}}) {
      FailingSink sink(limit);
      image::PngWorkers workers(threads);
      EXPECT_THROW(image::BitmapToPng(b, workers, sink), std::runtime_error)
          << threads << " " << limit;
    }
  }
}

}  // namespace
}  // namespace qb

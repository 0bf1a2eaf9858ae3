// BitmapToPng: the PNG's header, palette and chunks, and the same pixels when decoded by libpng.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/errors.h"
#include "image/images.h"
#include "image/png_content.h"
#include "image/png_encode.h"
#include "image/png_idat.h"
#include "image/png_paeth.h"
#include "images/bmp_builder.h"
#include "images/png_bytes.h"
#include "images/png_decode.h"

namespace qb::image {
namespace {

// A bitmap with a bit of everything: flat areas, edges and a gradient.
Bitmap MakeBitmap(int bpp, std::int32_t width, std::int32_t height, std::size_t colours = 0) {
  Bitmap b;
  b.width = width;
  b.height = height;
  b.bitsPerPixel = bpp;
  const std::size_t channels = bpp <= 8 ? 1 : 3;
  if (bpp <= 8) b.colorTable = test::TestPalette(colours != 0 ? colours : std::size_t{1} << bpp);
  const unsigned limit = bpp <= 8 ? static_cast<unsigned>(b.colorTable.size()) : 256;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      for (std::size_t c = 0; c < channels; ++c) {
        const unsigned v = (x / 7 + y / 5) % 3 == 0
                               ? static_cast<unsigned>(x * 3 + y + c * 50)
                               : static_cast<unsigned>((x * y) >> 3) + static_cast<unsigned>(c);
        b.pixels.push_back(static_cast<std::uint8_t>(v % limit));
      }
    }
  }
  return b;
}

std::vector<std::uint8_t> ExpectedRgb(const Bitmap& b) {
  if (b.bitsPerPixel > 8) return b.pixels;
  std::vector<std::uint8_t> rgb;
  for (std::uint8_t i : b.pixels) {
    const RgbQuad q = i < b.colorTable.size() ? b.colorTable[i] : RgbQuad{};
    rgb.insert(rgb.end(), {q.red, q.green, q.blue});
  }
  return rgb;
}

struct DepthCase {
  int bpp;
  int colorType, bitDepth;
  std::size_t paletteEntries;
  friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.bpp << " bpp"; }
};

class PngDepths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(PngDepths, HeaderPaletteChunksAndPixels) {
  const DepthCase& c = GetParam();
  for (std::int32_t width : {1, 7, 33}) {
    SCOPED_TRACE(width);
    const Bitmap b = MakeBitmap(c.bpp, width, 9);
    const test::DecodedPng png = test::DecodePng(test::PngBytes(b, 1));
    EXPECT_EQ(png.width, static_cast<std::uint32_t>(width));
    EXPECT_EQ(png.height, 9u);
    EXPECT_EQ(png.colorType, c.colorType);
    EXPECT_EQ(png.bitDepth, c.bitDepth);
    EXPECT_EQ(png.palette.size(), c.paletteEntries);
    EXPECT_FALSE(png.hasTransparency);
    ASSERT_GE(png.chunks.size(), 3u);
    EXPECT_EQ(png.chunks.front(), "IHDR");
    EXPECT_EQ(png.chunks[1], c.paletteEntries > 0 ? "PLTE" : "IDAT");
    EXPECT_EQ(png.chunks.back(), "IEND");
    EXPECT_EQ(png.rgb, ExpectedRgb(b));
    if (c.bpp <= 8) {
      EXPECT_EQ(png.indices, b.pixels);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, PngDepths,
                         ::testing::Values(DepthCase{1, 3, 1, 2}, DepthCase{4, 3, 4, 16},
                                           DepthCase{8, 3, 8, 256}, DepthCase{16, 2, 8, 0},
                                           DepthCase{24, 2, 8, 0}, DepthCase{32, 2, 8, 0}),
                         [](const auto& p) { return std::to_string(p.param.bpp) + "bpp"; });

TEST(BitmapToPng, ShortColourTableIsPaddedWithBlack) {
  Bitmap b = MakeBitmap(4, 5, 3, 12);
  b.pixels[0] = 14;  // an index beyond the stored entries shows black
  const test::DecodedPng png = test::DecodePng(test::PngBytes(b, 1));
  ASSERT_EQ(png.palette.size(), 16u);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(png.palette[i],
              (std::array<std::uint8_t, 3>{b.colorTable[i].red, b.colorTable[i].green,
                                           b.colorTable[i].blue}));
  }
  for (std::size_t i = 12; i < 16; ++i)
    EXPECT_EQ(png.palette[i], (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(png.indices, b.pixels);
}

TEST(BitmapToPng, TransparentBitmapGetsATransparencyChunk) {
  Bitmap indexed = MakeBitmap(8, 4, 4);
  indexed.transparent = true;
  indexed.transparentColor = indexed.colorTable[3];
  Bitmap rgb = MakeBitmap(24, 4, 4);
  rgb.transparent = true;
  rgb.transparentColor = RgbQuad{1, 2, 3, 0};
  for (const Bitmap* b : {&indexed, &rgb}) {
    const test::DecodedPng png = test::DecodePng(test::PngBytes(*b, 1));
    EXPECT_TRUE(png.hasTransparency);
    EXPECT_EQ(png.rgb, ExpectedRgb(*b));
  }
}

TEST(BitmapToPng, BitmapsThatCannotBeConverted) {
  std::vector<Bitmap> cases;
  cases.push_back(MakeBitmap(8, 4, 4));
  cases.back().pixels.pop_back();  // fewer pixel bytes than the size needs
  cases.push_back(MakeBitmap(8, 4, 4));
  cases.back().bitsPerPixel = 2;
  cases.push_back(MakeBitmap(4, 4, 4));
  cases.back().pixels[5] = 16;  // does not fit 4 bits
  cases.push_back(MakeBitmap(24, 4, 4));
  cases.back().height = 0;
  cases.back().pixels.clear();
  for (const Bitmap& b : cases) EXPECT_THROW(test::PngBytes(b, 1), InvalidImageError);
}

// 24-bit pixels of random values: the filtered rows look like noise, as a photograph's do.
Bitmap NoiseBitmap(std::int32_t width, std::int32_t height) {
  Bitmap b = MakeBitmap(24, width, height);
  std::uint32_t s = 99;
  for (std::uint8_t& v : b.pixels) {
    s = s * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>(s >> 24);
  }
  return b;
}

// 24-bit pixels that change smoothly with a little noise, as a photograph's do: its predicted
// rows are small corrections, which the content look takes for photographic.
Bitmap SmoothBitmap(std::int32_t width, std::int32_t height) {
  Bitmap b = MakeBitmap(24, width, height);
  std::uint32_t s = 7;
  for (std::size_t i = 0; i < b.pixels.size(); ++i) {
    s = s * 1103515245u + 12345u;
    const std::size_t x = i / 3 % static_cast<std::size_t>(width), y = i / 3 / width;
    b.pixels[i] = static_cast<std::uint8_t>((x / 4 + y / 3 + i % 3 * 60) % 200 + (s >> 29));
  }
  return b;
}

TEST(BitmapToPng, BothBuildsOfThePaethFilterGiveTheSameBytes) {
  std::uint32_t s = 3;
  std::vector<std::uint8_t> row(std::size_t{3} * 1001), above(row.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    s = s * 1103515245u + 12345u;
    row[i] = static_cast<std::uint8_t>(s >> 24);
    above[i] = static_cast<std::uint8_t>(i % 5 == 0 ? s >> 16 : row[i] ^ (s >> 30));
  }
  for (std::size_t n :
       {std::size_t{0}, std::size_t{3}, std::size_t{6}, std::size_t{99}, row.size()}) {
    std::vector<std::uint8_t> portable(n), wide(n), expected(n);
    png::PaethRowPortable(row.data(), above.data(), n, portable.data());
    for (std::size_t i = 0; i < n; ++i) {  // the filter as the PNG format defines it
      const int a = i < 3 ? 0 : row[i - 3], b = above[i], c = i < 3 ? 0 : above[i - 3];
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      expected[i] = static_cast<std::uint8_t>(row[i] - predictor);
    }
    EXPECT_EQ(portable, expected) << n;
    if (png::PaethRowWide(row.data(), above.data(), n, wide.data())) {
      EXPECT_EQ(wide, portable) << n;
    } else {
      std::printf("This processor has no wider build of the Paeth filter to compare.\n");
    }
  }
}

TEST(BitmapToPng, BothBuildsOfThePaethFilterAgreeOnEveryThreeNeighbours) {
  // Byte i is predicted from a = row[i - 3], b = above[i] and c = above[i - 3]. The pixels above
  // alternate between c and b in each channel, so that every second pixel meets one pair (b, c);
  // the row is a throughout, and a call is made for each a. The row's length is no multiple of
  // 32, so that the wide build's last bytes are met as well.
  std::vector<std::uint8_t> row(std::size_t{3} * (2 * 65536 + 7)), above(row.size());
  for (std::size_t k = 0; k < row.size() / 3; ++k) {
    const std::size_t pair = k / 2 % 65536;
    const auto v = static_cast<std::uint8_t>(k % 2 == 0 ? pair & 255 : pair >> 8);
    above[3 * k] = above[3 * k + 1] = above[3 * k + 2] = v;
  }
  std::vector<std::uint8_t> portable(row.size()), wide(row.size());
  for (unsigned a = 0; a < 256; ++a) {
    std::fill(row.begin(), row.end(), static_cast<std::uint8_t>(a));
    png::PaethRowPortable(row.data(), above.data(), row.size(), portable.data());
    if (!png::PaethRowWide(row.data(), above.data(), row.size(), wide.data())) {
      GTEST_SKIP() << "This processor has no wider build of the Paeth filter to compare.";
    }
    ASSERT_EQ(wide, portable) << "a = " << a;
  }
}

TEST(BitmapToPng, SmoothRowsAreTakenForPhotographic) {
  const Bitmap b = SmoothBitmap(300, 40);
  std::vector<std::uint8_t> scratch;
  EXPECT_EQ(png::SegmentContent(png::RowFormatOf(b), 300, b.pixels.data() + 900, b.pixels.data(),
                                39, scratch),
            png::Content::Photographic);
  // A screen: flat, with the sharp edges of marks on it.
  Bitmap screen = b;
  for (std::size_t i = 0; i < screen.pixels.size(); ++i)
    screen.pixels[i] = (i / 3 * 7 + i / 900) % 23 == 0 ? 30 : 200;
  EXPECT_NE(png::SegmentContent(png::RowFormatOf(screen), 300, screen.pixels.data() + 900,
                                screen.pixels.data(), 39, scratch),
            png::Content::Photographic);
  // Indexed rows, however varied, are not corrections.
  Bitmap indexed = MakeBitmap(8, 300, 40);
  for (std::size_t i = 0; i < indexed.pixels.size(); ++i)
    indexed.pixels[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  EXPECT_NE(png::SegmentContent(png::RowFormatOf(indexed), 300, indexed.pixels.data(), nullptr, 40,
                                scratch),
            png::Content::Photographic);
}

// The filter byte of each scanline of a PNG file: its IDAT chunks joined and inflated.
std::vector<int> FilterBytes(const std::vector<std::uint8_t>& file, std::size_t lineBytes,
                             std::size_t rows) {
  std::vector<std::uint8_t> stream;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t length = std::size_t{file[at]} << 24 | std::size_t{file[at + 1]} << 16 |
                               std::size_t{file[at + 2]} << 8 | file[at + 3];
    if (std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                    file.begin() + static_cast<std::ptrdiff_t>(at + 8)) == "IDAT") {
      const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
      stream.insert(stream.end(), data, data + static_cast<std::ptrdiff_t>(length));
    }
    at += length + 12;
  }
  std::vector<std::uint8_t> scanlines(lineBytes * rows);
  uLongf size = static_cast<uLongf>(scanlines.size());
  EXPECT_EQ(uncompress(scanlines.data(), &size, stream.data(), static_cast<uLong>(stream.size())),
            Z_OK);
  EXPECT_EQ(size, scanlines.size());
  std::vector<int> filters;
  for (std::size_t r = 0; r < rows; ++r) filters.push_back(scanlines[r * lineBytes]);
  return filters;
}

TEST(BitmapToPng, EachContentTakesItsFilter) {
  // A flat screen: one colour, with a mark here and there.
  Bitmap flat = MakeBitmap(24, 640, 200);
  for (std::size_t i = 0; i < flat.pixels.size(); ++i)
    flat.pixels[i] = i % 1543 < 3 ? 20 : static_cast<std::uint8_t>(180 + i % 3);
  // Text: marks of a few colours, one pixel in three, on a light ground.
  Bitmap text = flat;
  for (std::size_t i = 0; i < text.pixels.size(); ++i) {
    const std::size_t x = i / 3 % 640, y = i / 3 / 640;
    const std::size_t cell = (x * 2654435761u ^ y * 40503u) >> 7;
    text.pixels[i] = cell % 3 == 0 ? static_cast<std::uint8_t>(cell % 4 * 60) : 240;
  }
  struct Case {
    const char* name;
    Bitmap bitmap;
    png::Content content;
    int filter;  // of every row below the first (0 None, 4 Paeth)
    int top;     // of the first row (1 Sub)
  };
  const Case cases[] = {
      {"flat", flat, png::Content::Flat, 0, 0},
      {"text-like", text, png::Content::Text, 4, 1},
      {"smooth", SmoothBitmap(640, 200), png::Content::Photographic, 4, 1},
      {"indexed", MakeBitmap(8, 640, 200), png::Content::Text, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const png::RowFormat format = png::RowFormatOf(c.bitmap);
    std::vector<std::uint8_t> scratch;
    ASSERT_EQ(png::SegmentContent(format, 640, c.bitmap.pixels.data(), nullptr, 200, scratch),
              c.content);
    std::vector<int> want(200, c.filter);
    want[0] = c.top;
    for (const auto backend : {deflate::Backend::Fastest, deflate::Backend::Zlib}) {
      EXPECT_EQ(FilterBytes(test::PngBytes(c.bitmap, 1, backend), format.rowBytes + 1, 200), want);
    }
  }
}

TEST(BitmapToPng, SegmentsCoverTheRowsInOrderAndALargeBitmapEndsInSmallOnes) {
  struct Case {
    std::size_t height, lineBytes;
    std::vector<std::size_t> rows;  // of each segment, top to bottom
  };
  // 1920 pixels of 3 bytes: 45 rows a segment, the last 135 rows of a large bitmap in 11s.
  std::vector<std::size_t> screen(21, 45);
  screen.insert(screen.end(), 12, 11);
  screen.push_back(3);
  const Case cases[] = {
      {1, 100, {1}},
      {100, 5761, {45, 45, 10}},
      {359, 5761, {45, 45, 45, 45, 45, 45, 45, 44}},  // one row short of a fine end
      {1080, 5761, screen},
      {8, 300000, {1, 1, 1, 1, 1, 1, 1, 1}},  // rows longer than a segment: one each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " rows of " + std::to_string(c.lineBytes));
    const std::vector<png::SegmentSpan> cut = png::SegmentCut(c.height, c.lineBytes);
    std::vector<std::size_t> rows;
    std::size_t next = 0;
    for (const png::SegmentSpan& s : cut) {
      EXPECT_EQ(s.firstRow, next);
      next += s.rows;
      rows.push_back(s.rows);
    }
    EXPECT_EQ(next, c.height);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(BitmapToPng, EachBackendGivesTheSameBytesWhateverTheNumberOfThreads) {
  // Large enough for several segments of scanlines.
  for (int bpp : {4, 8, 24, 0, -1}) {
    const Bitmap b = bpp == 0    ? NoiseBitmap(800, 500)
                     : bpp == -1 ? SmoothBitmap(1200, 700)
                                 : MakeBitmap(bpp, 1500, 900);
    for (const auto backend : {deflate::Backend::Fastest, deflate::Backend::Zlib}) {
      SCOPED_TRACE((bpp == 0    ? std::string("noise")
                    : bpp == -1 ? std::string("smooth")
                                : std::to_string(bpp) + " bpp") +
                   (backend == deflate::Backend::Zlib ? ", zlib" : ", fastest"));
      const std::vector<std::uint8_t> one = test::PngBytes(b, 1, backend);
      for (unsigned threads : {2u, 3u, 8u, 0u})
        EXPECT_EQ(test::PngBytes(b, threads, backend), one) << threads;
      const test::DecodedPng decoded = test::DecodePng(one);
      EXPECT_EQ(decoded.rgb, ExpectedRgb(b));
      EXPECT_GT(std::count(decoded.chunks.begin(), decoded.chunks.end(), "IDAT"), 1)
          << "several segments";
    }
  }
  // BitmapToPng is the fastest backend's encoding.
  std::vector<std::uint8_t> made;
  test::VectorSink sink(made);
  PngWorkers workers(3);
  BitmapToPng(MakeBitmap(8, 64, 64), workers, sink);
  EXPECT_EQ(made, test::PngBytes(MakeBitmap(8, 64, 64), 1, deflate::Backend::Fastest));
}

TEST(BitmapToPng, CallsFromSeveralThreadsAtOnceGiveTheSameBytes) {
  const Bitmap b = MakeBitmap(24, 700, 400);
  const Bitmap noise = NoiseBitmap(300, 300);
  const std::vector<std::uint8_t> want = test::PngBytes(b, 1), wantNoise = test::PngBytes(noise, 1);
  std::vector<std::vector<std::uint8_t>> got(8);
  {
    std::vector<std::jthread> callers;
    for (std::size_t i = 0; i < got.size(); ++i) {
      callers.emplace_back([&, i] {
        got[i] = test::PngBytes(i % 2 == 0 ? b : noise, static_cast<unsigned>(i % 3));
      });
    }
  }
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], i % 2 == 0 ? want : wantNoise) << i;
}

}  // namespace
}  // namespace qb::image

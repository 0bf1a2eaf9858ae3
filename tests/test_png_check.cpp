// The PNG side of the export's check: the filters undone for every pixel size, and a PNG read in
// pieces, inflated whole or as it comes, decoding to its bitmap's pixels or telling the same
// problem either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "export/pixel_digest.h"
#include "export/png_check.h"
#include "export/png_unfilter.h"
#include "fixtures/filtered_png.h"
#include "image/bitmap.h"
#include "images/png_bytes.h"

namespace qb {
namespace {

std::vector<std::uint8_t> Noise(std::size_t n, unsigned seed, unsigned values) {
  std::vector<std::uint8_t> v(n);
  for (auto& b : v)
    b = static_cast<std::uint8_t>(((seed = seed * 1103515245u + 12345u) >> 16) % values);
  return v;
}

// Rows filtered here undone by both the check's undo and its bytes' loop (and Paeth's two rows at
// a time): the rows come back, for
// each filter, each pixel size from 1 to 8 bytes, rows of whole pixels and not, and bytes that
// make the Paeth predictor's ties common (few values) or rare (noise).
TEST(PngUnfilter, EachFilterOfEachPixelSizeGivesTheRowsBack) {
  constexpr std::size_t kRows = 4;
  for (std::size_t bpp = 1; bpp <= 8; ++bpp) {
    for (const std::size_t pixels : {1, 2, 5, 333}) {
      for (const std::size_t extra : {0, 1}) {
        for (const unsigned values : {3u, 256u}) {
          const std::size_t n = bpp * pixels + extra;
          SCOPED_TRACE("bpp " + std::to_string(bpp) + ", " + std::to_string(n) + " bytes, " +
                       std::to_string(values) + " values");
          const std::vector<std::uint8_t> raw =
              Noise(n * kRows, static_cast<unsigned>(bpp * 131 + n), values);
          for (unsigned filter = 0; filter <= 4; ++filter) {
            SCOPED_TRACE(filter);
            const std::vector<std::uint8_t> filtered =
                fixtures::FilteredRows(raw, n, bpp, static_cast<int>(filter));
            std::vector<std::uint8_t> wide, bytes;
            const std::vector<std::uint8_t> zeros(n, 0);
            for (std::size_t y = 0; y < kRows; ++y) {
              const std::uint8_t* row = filtered.data() + y * (n + 1);
              ASSERT_EQ(row[0], filter);
              wide.insert(wide.end(), row + 1, row + 1 + n);
              bytes.insert(bytes.end(), row + 1, row + 1 + n);
              const std::uint8_t* wideAbove = y == 0 ? zeros.data() : wide.data() + (y - 1) * n;
              const std::uint8_t* bytesAbove = y == 0 ? zeros.data() : bytes.data() + (y - 1) * n;
              EXPECT_TRUE(UnfilterRow(filter, wide.data() + y * n, wideAbove, n, bpp));
              EXPECT_TRUE(UnfilterRowByBytes(filter, bytes.data() + y * n, bytesAbove, n, bpp));
            }
            EXPECT_EQ(wide, raw);
            EXPECT_EQ(bytes, raw);
            if (filter == 4) {
              // Two rows of Paeth at once where the pixels allow, else one after the other.
              std::vector<std::uint8_t> pairs;
              for (std::size_t y = 0; y < kRows; ++y)
                pairs.insert(pairs.end(),
                             filtered.begin() + static_cast<std::ptrdiff_t>(y * (n + 1) + 1),
                             filtered.begin() + static_cast<std::ptrdiff_t>((y + 1) * (n + 1)));
              std::size_t paired = 0;
              for (std::size_t y = 0; y + 1 < kRows; y += 2) {
                std::uint8_t* first = pairs.data() + y * n;
                const std::uint8_t* above = y == 0 ? zeros.data() : first - n;
                const std::vector<std::uint8_t> before(first, first + 2 * n);
                if (UnPaethTwoRows(first, first + n, above, n, bpp)) {
                  ++paired;
                } else {
                  EXPECT_TRUE(std::equal(before.begin(), before.end(), first));
                  UnfilterRowByBytes(4, first, above, n, bpp);
                  UnfilterRowByBytes(4, first + n, first, n, bpp);
                }
              }
              EXPECT_EQ(pairs, raw);
#if defined(__SSE2__) || defined(_M_X64)
              EXPECT_EQ(paired > 0, (bpp == 3 || bpp == 4) && extra == 0);
#endif
            }
          }
          std::vector<std::uint8_t> row(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
          EXPECT_FALSE(UnfilterRow(5, row.data(), raw.data(), n, bpp));
          EXPECT_FALSE(UnfilterRowByBytes(200, row.data(), raw.data(), n, bpp));
          EXPECT_TRUE(std::equal(row.begin(), row.end(), raw.begin()));
        }
      }
    }
  }
}

// What a PNG decodes to, fed in pieces of `piece` bytes (0: whole), inflated whole when
// `whole`, else as it comes; `held`: whether its reader's scratch took memory to inflate it whole.
PngPixels Decode(const std::vector<std::uint8_t>& png, std::size_t piece, bool whole, bool& held) {
  WholeImageBudget budget(whole ? kWholeImageBytes : 0);
  PngScratch scratch(budget);
  PngPixelReader reader(scratch);
  for (std::size_t at = 0; at < png.size(); at += piece == 0 ? png.size() : piece)
    reader.Feed(png.data() + at, std::min(piece == 0 ? png.size() : piece, png.size() - at));
  held = scratch.Held() > 0;
  return reader.Finish();
}

// Every way of reading gives what the first did; a PNG that decodes was inflated whole where
// the build can.
PngPixels DecodeEveryWay(const std::vector<std::uint8_t>& png) {
  bool held = false;
  PngPixels first = Decode(png, 0, false, held);
  EXPECT_FALSE(held);
  for (const bool whole : {false, true}) {
    for (const std::size_t piece :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{333}}) {
      SCOPED_TRACE(std::string(whole ? "whole" : "as it comes") + ", pieces of " +
                   std::to_string(piece));
      const PngPixels p = Decode(png, piece, whole, held);
      EXPECT_EQ(p.ok, first.ok);
      EXPECT_EQ(p.digest, first.digest);
      EXPECT_EQ(p.problem, first.problem);
      if (p.ok) {
        EXPECT_EQ(held, whole && PngScratch::CanInflateWhole());
      }
    }
  }
  return first;
}

// The encoder's PNGs (several IDAT chunks each) of truecolour and palette bitmaps.
TEST(PngPixelReader, DecodesTheEncodersPngsToTheirBitmapsPixelsEveryWay) {
  for (const int bpp : {24, 8}) {
    SCOPED_TRACE(bpp);
    image::Bitmap b;
    b.width = 301;
    b.height = 400;
    b.bitsPerPixel = bpp;
    for (int i = 0; bpp == 8 && i < 256; ++i)
      b.colorTable.push_back(image::RgbQuad{static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(i * 7),
                                            static_cast<std::uint8_t>(255 - i), 0});
    const std::size_t bytes = static_cast<std::size_t>(b.width * b.height) * (bpp == 8 ? 1 : 3);
    b.pixels = Noise(bytes, 11, 256);
    for (std::size_t i = 0; i < bytes / 2; ++i)  // half smooth, half noise
      b.pixels[i] = static_cast<std::uint8_t>(i / 97 + i % 5);
    const std::vector<std::uint8_t> png = test::PngBytes(b, 2);
    const PngPixels p = DecodeEveryWay(png);
    ASSERT_TRUE(p.ok) << p.problem;
    EXPECT_EQ(p.digest, PixelDigest(b));
  }
}

std::size_t FirstIdatBody(const std::vector<std::uint8_t>& png) {
  const std::string text(png.begin(), png.end());
  return text.find("IDAT") + 4;
}

// A fault is told, and told alike whatever the pieces and however the data inflates.
TEST(PngPixelReader, TellsEachFaultAlikeEveryWay) {
  constexpr int kWidth = 40, kHeight = 30;
  const std::vector<std::uint8_t> rgb = Noise(std::size_t{kWidth} * kHeight * 3, 5, 64);
  std::vector<std::uint8_t> palette;
  for (int i = 0; i < 200; ++i) palette.insert(palette.end(), {std::uint8_t(i), 1, 2});
  std::vector<std::uint8_t> indices = Noise(std::size_t{kWidth} * kHeight, 9, 200);
  indices[kWidth + 3] = 200;  // the first index past the 200 entries, in row 2
  const auto good = [&] { return fixtures::FilteredPng(2, kWidth, kHeight, rgb, 4, {}, 700); };
  const auto changed = [&](auto change, bool fixCrcs) {
    std::vector<std::uint8_t> png = good();
    change(png);
    if (fixCrcs) fixtures::FixCrcs(png);
    return png;
  };
  const auto height = [](std::vector<std::uint8_t>& png, int by) {
    png[8 + 8 + 7] = static_cast<std::uint8_t>(png[8 + 8 + 7] + by);
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> png;
    const char* problem;  // a part of it; null: passes, or differs from the good one's pixels
  } cases[] = {
      {"no signature", changed([](auto& p) { p[1] = 'Q'; }, false), "it is no PNG file"},
      {"cut short", changed([](auto& p) { p.resize(p.size() - 30); }, false),
       "it ends inside a chunk"},
      {"a wrong CRC", changed([](auto& p) { p[p.size() - 40] ^= 4; }, false),
       "the CRC of its IDAT chunk is wrong"},
      {"a broken zlib header", changed([](auto& p) { p[FirstIdatBody(p)] ^= 0xff; }, true),
       "its image data does not inflate (zlib: "},
      {"a broken zlib header, then a wrong CRC",
       changed(
           [](auto& p) {
             p[FirstIdatBody(p)] ^= 0xff;
             fixtures::FixCrcs(p);
             p[p.size() - 40] ^= 4;
           },
           false),
       "its image data does not inflate (zlib: "},
      {"a changed byte of the image data",
       changed([](auto& p) { p[FirstIdatBody(p) + 300] ^= 0x10; }, true), nullptr},
      {"one row fewer in the header", changed([&](auto& p) { height(p, -1); }, true),
       "the image data holds more rows than the image"},
      {"one row more in the header", changed([&](auto& p) { height(p, 1); }, true),
       "its image data ends after 30 of 31 rows"},
      {"an unknown filter", fixtures::FilteredPng(2, kWidth, kHeight, rgb, 7, {}, 700),
       "row 1 has the unknown filter 7"},
      {"an index past the palette",
       fixtures::FilteredPng(3, kWidth, kHeight, indices, 1, palette, 700),
       "a palette index beyond the palette in row 2"},
      {"indexed without a palette", fixtures::FilteredPng(3, kWidth, kHeight, indices, 1, {}, 700),
       "it is indexed but has no palette"},
  };
  const PngPixels reference = DecodeEveryWay(good());
  ASSERT_TRUE(reference.ok) << reference.problem;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PngPixels p = DecodeEveryWay(c.png);
    if (c.problem == nullptr) {
      EXPECT_TRUE(!p.ok || p.digest != reference.digest);
    } else {
      EXPECT_FALSE(p.ok);
      EXPECT_NE(p.problem.find(c.problem), std::string::npos) << p.problem;
    }
  }
}

}  // namespace
}  // namespace qb

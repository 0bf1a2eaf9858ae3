// Run-length compressed bitmaps: runs, literal runs, moves, early ends, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/errors.h"
#include "image/bitmap.h"
#include "image/images.h"
#include "image/stored_rows.h"
#include "images/bmp_builder.h"
#include "images/expect_invalid.h"
#include "images/png_bytes.h"
#include "images/png_decode.h"

namespace qb::image {
namespace {

// Builds run-length compressed BMP files in memory, loads them and compares the decoded index rows
// with rows known beforehand. RleFile makes the file and LoadRle loads it and decodes all its rows
// in one call, so a fault met at either step surfaces from LoadRle. The small tests spell out data
// and pixels by hand, while MakeRandomRle produces both together for the last test, which decodes
// band by band and encodes to PNG. The compressed data starts at the bottom row, but the expected
// pixels are listed from the top row down.
std::vector<std::uint8_t> RleFile(std::uint16_t bpp, std::int32_t width, std::int32_t height,
                                  std::vector<std::uint8_t> data, std::size_t colours = 16) {
  test::BmpSpec s;
  s.bitsPerPixel = bpp;
  // In a BMP header, 1 is 8-bit run-length coding and 2 is the 4-bit form; a depth other than 8 is
  // given the 4-bit code.
  s.compression = bpp == 8 ? 1 : 2;
  s.width = width;
  s.height = height;
  s.palette = test::TestPalette(colours);
  s.pixelData = std::move(data);
  return test::BuildBmp(s);
}

// The loaded bitmap's top-down index rows, decoded from its data in one piece.
struct Loaded {
  Bitmap bitmap;
  std::vector<std::uint8_t> pixels;
};

Loaded LoadRle(std::uint16_t bpp, std::int32_t width, std::int32_t height,
               std::vector<std::uint8_t> data, std::size_t colours = 16) {
  const auto file = RleFile(bpp, width, height, std::move(data), colours);
  // The file buffer goes away when this function returns, yet the last test decodes again from the
  // returned bitmap, so that bitmap must not depend on the buffer.
  Loaded l{LoadBitmapFromMemory(file.data(), file.size()), {}};
  EXPECT_TRUE(l.bitmap.pixels.empty());  // never decoded whole
  // Decode writes through a plain pointer, so the room is made first: one byte for each index, at
  // 4 bits per pixel too.
  l.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> stored;
  l.bitmap.storedRows->Decode(0, static_cast<std::size_t>(height), stored, l.pixels.data());
  return l;
}

TEST(BitmapRle, EightBitRunsLiteralsAndAMoveLeaveSkippedPixelsAtIndexZero) {
  const Loaded b = LoadRle(8, 5, 3,
                           {2, 5,              // bottom row: 5 5
                            0, 3, 7, 8, 9, 0,  // literal 7 8 9, padded to 16 bits
                            0, 0,              // end of line
                            0, 2, 1, 1,        // move right 1, up 1: the middle row is skipped
                            1, 4,              // one pixel of index 4 in the top row
                            0, 1});            // end of bitmap
  // The end of line puts the position at x 0 in the second row from the bottom, and the move takes
  // it to x 1 in the top row, so the 4 lands in pixels[1].
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{0, 4, 0, 0, 0,  //
                                                 0, 0, 0, 0, 0,  //
                                                 5, 5, 7, 8, 9}));
}

TEST(BitmapRle, FourBitRunsAlternateTheirTwoNibbles) {
  const Loaded b = LoadRle(4, 6, 2,
                           {3, 0x12,           // 1 2 1
                            0, 3, 0x34, 0x50,  // literal 3 4 5 in two bytes
                            0, 0,              // end of line; the top row is never written
                            0, 1});
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0,  //
                                                 1, 2, 1, 3, 4, 5}));
}

TEST(BitmapRle, FourBitOddLiteralIsPaddedToSixteenBits) {
  // 5 literal nibbles take 3 bytes, padded to 4.
  const Loaded b = LoadRle(4, 6, 1, {0, 5, 0x12, 0x34, 0x50, 0xEE, 1, 0x07, 0, 1});
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 0}));
}

TEST(BitmapRle, EndOfLineOnTheLastRowEndsTheBitmap) {
  // There is no 0, 1 marker here: the second end of line moves past the top row, and that alone
  // must count as complete.
  const Loaded b = LoadRle(8, 2, 2, {2, 1, 0, 0, 2, 3, 0, 0});
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{3, 3, 1, 1}));
}

TEST(BitmapRle, FaultsRaiseTheInvalidImageError) {
  struct Case {
    const char* name;
    std::uint16_t bpp;
    std::vector<std::uint8_t> data;
    const char* message;
  };
  // Each case is loaded as 5 by 3 pixels with 16 colours. The move past the right edge starts at x
  // 2 and adds 4, giving 6; the move above the top goes from row 0 to row 3, where the last row is
  // 2.
  const Case cases[] = {
      {"run past the row", 8, {6, 1}, "passes the end of a row"},
      {"literal past the row", 8, {0, 6, 1, 1, 1, 1, 1, 1}, "passes the end of a row"},
      {"four-bit run past the row", 4, {6, 0x11}, "passes the end of a row"},
      {"move above the top", 8, {0, 2, 0, 3}, "moves outside"},
      {"move past the right edge", 8, {2, 1, 0, 2, 4, 0}, "moves outside"},
      {"data ends early", 8, {2, 1}, "ends before the last row"},
      {"literal cut short", 8, {0, 4, 1, 2}, "ends inside a literal"},
      {"move cut short", 8, {0, 2, 1}, "ends inside a delta"},
      {"index beyond the table", 8, {1, 16, 0, 1}, "index 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ExpectInvalidImage([&] { LoadRle(c.bpp, 5, 3, c.data); }, c.message);
  }
}

// Run-length data of random runs, literals, moves and early ends of line, with the top-down
// indices it stands for: the moves cross the decoder's bands, and the data may end the bitmap
// early.
struct RandomRle {
  std::vector<std::uint8_t> data, pixels;
};

RandomRle MakeRandomRle(std::uint16_t bpp, std::uint32_t width, std::uint32_t height,
                        unsigned seed) {
  std::mt19937 random(seed);
  // Gives 0 to n - 1, and n must not be 0. The generator's sequence is fixed by the C++ standard,
  // so a seed gives the same data everywhere.
  const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  const std::uint32_t colours = bpp == 8 ? 256 : 16;
  RandomRle r;
  // Pixels passed over by a move, an early end of line or an early end of the bitmap keep this 0.
  r.pixels.assign(std::size_t{width} * height, 0);
  const auto put = [&](std::uint32_t x, std::uint32_t y, std::uint32_t index) {
    // Here y counts from the bottom, as the data does: with a height of 333, y 0 is stored in row
    // 332.
    r.pixels[std::size_t{height - 1 - y} * width + x] = static_cast<std::uint8_t>(index);
  };
  std::uint32_t x = 0, y = 0;
  while (y < height) {
    const std::uint32_t kind = pick(20);
    // A full row must end here, because the run branch below would otherwise call pick(0) and
    // divide by zero.
    if (x == width || kind == 0) {  // end of line
      r.data.insert(r.data.end(), {0, 0});
      x = 0;
      ++y;
    } else if (kind == 1 && y + 1 < height) {  // a move, sometimes across several bands
      // dx may reach the right edge exactly, which forces an end of line next; dy stops at the top
      // row. With a height of 333 and y at 330, dy is 0 to 2.
      const std::uint32_t dx = pick(std::min(255u, width - x) + 1),
                          dy = pick(std::min(40u, height - 1 - y) + 1);
      r.data.insert(r.data.end(),
                    {0, 2, static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy)});
      x += dx;
      y += dy;
    } else if (kind < 10) {  // a run
      const std::uint32_t n = 1 + pick(std::min(255u, width - x));
      const std::uint32_t a = pick(colours), b = bpp == 4 ? pick(16) : a;
      r.data.push_back(static_cast<std::uint8_t>(n));
      r.data.push_back(static_cast<std::uint8_t>(bpp == 4 ? a << 4 | b : a));
      // At 4 bits the two nibbles alternate from the first pixel of the run, whatever its x; at 8
      // bits a and b are equal.
      for (std::uint32_t i = 0; i < n; ++i) put(x + i, y, i % 2 == 0 ? a : b);
      x += n;
    } else if (width - x >= 3) {  // a literal run, padded to 16 bits
      // The length is at most 3 + 252 = 255, which fits its byte, and never passes the row: with 3
      // pixels left it is 3.
      const std::uint32_t n = 3 + pick(std::min(253u, width - x - 2));
      r.data.insert(r.data.end(), {0, static_cast<std::uint8_t>(n)});
      // The zero fill matters at 4 bits, where nibbles are combined into the bytes with OR.
      std::vector<std::uint8_t> bytes(bpp == 4 ? (n + 1) / 2 : n, 0);
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t v = pick(colours);
        if (bpp == 8) {
          bytes[i] = static_cast<std::uint8_t>(v);
        } else {
          bytes[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? v << 4 : v);
        }
        put(x + i, y, v);
      }
      if (bytes.size() % 2 != 0) bytes.push_back(0);
      r.data.insert(r.data.end(), bytes.begin(), bytes.end());
      x += n;
    }
    if (y + 1 < height && pick(5000) == 0) break;  // the bitmap ends early
  }
  // When the loop runs to its end, this marker follows the top row's end of line, so the decoder
  // must also accept it after the bitmap is complete.
  r.data.insert(r.data.end(), {0, 1});
  return r;
}

TEST(BitmapRle, AnyBandOfRowsDecodesAsTheWholeAndThePngIsTheSameForAnyThreads) {
  for (const std::uint16_t bpp : {std::uint16_t{8}, std::uint16_t{4}}) {
    SCOPED_TRACE(bpp);
    constexpr std::uint32_t kWidth = 700, kHeight = 333;  // several PNG segments, odd band ends
    const RandomRle rle = MakeRandomRle(bpp, kWidth, kHeight, bpp);
    const Loaded l = LoadRle(bpp, kWidth, kHeight, rle.data, bpp == 8 ? 256 : 16);
    ASSERT_TRUE(l.pixels == rle.pixels);
    for (const std::size_t band :
         {std::size_t{1}, std::size_t{15}, std::size_t{17}, std::size_t{100}}) {
      SCOPED_TRACE(band);
      // The stored buffer is shared by the calls of one band size, so what one band leaves in it
      // must not affect the next.
      std::vector<std::uint8_t> rows(rle.pixels.size()), stored;
      for (std::size_t first = 0; first < kHeight; first += band) {
        // The last band may be short: with bands of 100 it starts at row 300 and has 33 rows.
        const std::size_t count = std::min<std::size_t>(band, kHeight - first);
        l.bitmap.storedRows->Decode(first, count, stored, rows.data() + first * kWidth);
      }
      EXPECT_TRUE(rows == rle.pixels);
    }
    // The bitmap's own pixels are empty, so the PNG's rows have to come from storedRows, whichever
    // thread asks for them.
    const std::vector<std::uint8_t> png = test::PngBytes(l.bitmap, 1);
    for (const unsigned threads : {2u, 5u}) EXPECT_EQ(test::PngBytes(l.bitmap, threads), png);
    EXPECT_TRUE(test::DecodePng(png).indices == rle.pixels);
  }
}

}  // namespace
}  // namespace qb::image

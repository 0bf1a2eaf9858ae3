// Run-length compressed bitmaps: runs, literal runs, moves, early ends, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "image/bitmap.h"
#include "images/bmp_builder.h"
#include "images/expect_invalid.h"

namespace qb::image {
namespace {

Bitmap LoadRle(std::uint16_t bpp, std::int32_t width, std::int32_t height, std::vector<std::uint8_t> data,
                std::size_t colours = 16) {
  test::BmpSpec s;
  s.bitsPerPixel = bpp;
  s.compression = bpp == 8 ? 1 : 2;
  s.width = width;
  s.height = height;
  s.palette = test::TestPalette(colours);
  s.pixelData = std::move(data);
  const auto file = test::BuildBmp(s);
  return LoadBitmapFromMemory(file.data(), file.size());
}

TEST(BitmapRle, EightBitRunsLiteralsAndAMoveLeaveSkippedPixelsAtIndexZero) {
  const Bitmap b = LoadRle(8, 5, 3,
                            {2, 5,                 // bottom row: 5 5
                             0, 3, 7, 8, 9, 0,     // literal 7 8 9, padded to 16 bits
                             0, 0,                 // end of line
                             0, 2, 1, 1,           // move right 1, up 1: the middle row is skipped
                             1, 4,                 // one pixel of index 4 in the top row
                             0, 1});               // end of bitmap
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{0, 4, 0, 0, 0,  //
                                                 0, 0, 0, 0, 0,  //
                                                 5, 5, 7, 8, 9}));
}

TEST(BitmapRle, FourBitRunsAlternateTheirTwoNibbles) {
  const Bitmap b = LoadRle(4, 6, 2,
                            {3, 0x12,           // 1 2 1
                             0, 3, 0x34, 0x50,  // literal 3 4 5 in two bytes
                             0, 0,              // end of line; the top row is never written
                             0, 1});
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0,  //
                                                 1, 2, 1, 3, 4, 5}));
}

TEST(BitmapRle, FourBitOddLiteralIsPaddedToSixteenBits) {
  // 5 literal nibbles take 3 bytes, padded to 4.
  const Bitmap b = LoadRle(4, 6, 1, {0, 5, 0x12, 0x34, 0x50, 0xEE, 1, 0x07, 0, 1});
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 0}));
}

TEST(BitmapRle, EndOfLineOnTheLastRowEndsTheBitmap) {
  const Bitmap b = LoadRle(8, 2, 2, {2, 1, 0, 0, 2, 3, 0, 0});
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{3, 3, 1, 1}));
}

TEST(BitmapRle, FaultsRaiseTheInvalidImageError) {
  struct Case {
    const char* name;
    std::uint16_t bpp;
    std::vector<std::uint8_t> data;
    const char* message;
  };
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

}  // namespace
}  // namespace qb::image

// The bitmap loader on small BMP files built here, one fault or feature each.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/errors.h"
#include "image/bitmap.h"
#include "images/bmp_builder.h"
#include "images/expect_invalid.h"

namespace qb::image {
namespace {

using test::BmpSpec;
using test::BuildBmp;
using test::StoreRows;
using Rows = std::vector<std::vector<std::uint32_t>>;

// Lets the loader's exceptions through, which the tests of invalid files depend on.
Bitmap Load(const BmpSpec& spec) {
  const auto file = BuildBmp(spec);
  return LoadBitmapFromMemory(file.data(), file.size());
}

// Joins the rows in the given order without padding, the layout expected of Bitmap::pixels. Values
// are cut to a byte, so this suits indices up to 255 only.
std::vector<std::uint8_t> Flatten(const Rows& rows) {
  std::vector<std::uint8_t> out;
  for (const auto& r : rows) {
    for (std::uint32_t v : r) out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

// Indexed bitmaps: the loader gives one index per pixel, top row first.
struct IndexedCase {
  const char* name;
  std::uint16_t bpp;
  Rows rows;
  // googletest calls this to print the parameter, so that failures show the case name instead of
  // raw bytes.
  friend void PrintTo(const IndexedCase& c, std::ostream* os) { *os << c.name; }
};

class IndexedBitmaps : public ::testing::TestWithParam<IndexedCase> {};

TEST_P(IndexedBitmaps, GiveTheirIndicesTopDown) {
  const IndexedCase& c = GetParam();
  BmpSpec s;
  s.bitsPerPixel = c.bpp;
  // Taken from the first row, so the rows of a case must be equally long.
  s.width = static_cast<std::int32_t>(c.rows[0].size());
  s.height = static_cast<std::int32_t>(c.rows.size());
  // A full table of 2^bpp entries (2, 16 or 256) makes every index that fits the depth valid.
  s.palette = test::TestPalette(std::size_t{1} << c.bpp);
  s.pixelData = StoreRows(c.rows, c.bpp);
  const Bitmap b = Load(s);
  EXPECT_EQ(b.width, s.width);
  EXPECT_EQ(b.height, s.height);
  EXPECT_EQ(b.bitsPerPixel, c.bpp);
  EXPECT_EQ(b.colorTable, s.palette);
  EXPECT_EQ(b.pixels, Flatten(c.rows));
  EXPECT_FALSE(b.transparent);
}

// The widths leave a row's last byte partly used or the row in need of padding, as BMP rows fill a
// multiple of four bytes. Nine 1-bit pixels take two bytes and are padded to four; seventeen 4-bit
// pixels take nine and are padded to twelve. Case names become part of the test names, so they
// must consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Depths, IndexedBitmaps,
    ::testing::Values(IndexedCase{"OneBitNineWide",
                                  1,
                                  {{1, 0, 1, 1, 0, 0, 1, 0, 1}, {0, 1, 0, 0, 1, 1, 0, 1, 0}}},
                      IndexedCase{"FourBitOddWidth", 4, {{15, 0, 7}, {1, 2, 3}, {8, 9, 10}}},
                      IndexedCase{"EightBit", 8, {{0, 255, 128, 7, 9}, {3, 4, 5, 6, 200}}},
                      // Whole bytes of pixels and a part of one.
                      IndexedCase{"OneBitTwentyWide",
                                  1,
                                  {{1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1},
                                   {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0}}},
                      IndexedCase{"FourBitSeventeenWide",
                                  4,
                                  {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 5}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BitmapLoader, TopDownAndBottomUpGiveTheSameRows) {
  const Rows rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  BmpSpec up;
  up.width = 3;
  up.height = 3;
  up.palette = test::TestPalette(16);
  up.pixelData = StoreRows(rows, 8);
  BmpSpec down = up;
  // A negative height marks rows stored from the top. The pixel data is stored again in that
  // order, so both files describe the same image.
  down.height = -3;
  down.pixelData = StoreRows(rows, 8, /*bottomUp=*/false);
  EXPECT_EQ(Load(up).pixels, Flatten(rows));
  EXPECT_EQ(Load(down).pixels, Flatten(rows));
  // The sign only tells the row order; the loaded height is positive.
  EXPECT_EQ(Load(down).height, 3);
}

TEST(BitmapLoader, ShortColourTableIsKeptAsStored) {
  BmpSpec s;
  s.width = 2;
  s.height = 1;
  s.colorsUsed = 3;
  s.palette = test::TestPalette(3);
  // Index 2 is the last one that a table of three entries has, so this also covers the upper limit
  // of valid indices.
  s.pixelData = StoreRows({{2, 0}}, 8);
  const Bitmap b = Load(s);
  EXPECT_EQ(b.colorTable.size(), 3u);
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{2, 0}));
}

TEST(BitmapLoader, ColourTableCutByThePixelOffsetKeepsTheEntriesThatFit) {
  // A 12-byte header cannot say how many entries it stores: the room before the pixels does.
  BmpSpec s;
  s.headerSize = 12;
  s.width = 2;
  s.height = 1;
  s.palette = test::TestPalette(5);
  // Index 4 uses the fifth and last entry, so a table read one entry short could not hold it.
  s.pixelData = StoreRows({{4, 1}}, 8);
  const Bitmap b = Load(s);
  EXPECT_EQ(b.colorTable, s.palette);
  EXPECT_EQ(b.pixels, (std::vector<std::uint8_t>{4, 1}));
}

TEST(BitmapLoader, TrueColourPixelsComeOutAsRgb) {
  struct Case {
    const char* name;
    std::uint16_t bpp;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> stored;  // one row of stored pixel values (24 bits: B, G, R bytes)
    std::vector<std::uint8_t> rgb;
  };
  // clang-format off
  const Case cases[] = {
      {"24-bit", 24, 0, {}, {0x10, 0x20, 0x30, 0xFF, 0x00, 0x80}, {0x30, 0x20, 0x10, 0x80, 0x00, 0xFF}},
      {"32-bit, alpha byte dropped", 32, 0, {}, {0xAA112233, 0x00FFFFFF}, {0x11, 0x22, 0x33, 255, 255, 255}},
      // Rows of one pixel and of an odd number of pixels: the last pixel of a row is its own case.
      {"24-bit, one pixel", 24, 0, {}, {0x01, 0x02, 0x03}, {0x03, 0x02, 0x01}},
      {"24-bit, five pixels", 24, 0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13}},
      {"32-bit, one pixel", 32, 0, {}, {0xFF010203}, {0x01, 0x02, 0x03}},
      {"32-bit masks of the default places", 32, 3, {0xFF0000, 0xFF00, 0xFF}, {0x00A0B0C0, 0xFF010203, 0x7F040506},
       {0xA0, 0xB0, 0xC0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
      // 5-5-5: 31 -> 255, 16 -> 132 (10000 -> 10000100), 1 -> 8 (00001 -> 00001000).
      {"16-bit default 5-5-5", 16, 0, {}, {0x7FFF, (16u << 10) | (1u << 5) | 0}, {255, 255, 255, 132, 8, 0}},
      // 5-6-5 masks: green 6 bits, 32 -> 130 (100000 -> 10000010).
      {"16-bit 5-6-5", 16, 3, {0xF800, 0x07E0, 0x001F}, {0xFFFF, 32u << 5}, {255, 255, 255, 0, 130, 0}},
      // 2-3-1 masks: 2 bits 10 -> 10101010, 3 bits 011 -> 01101101, 1 bit -> 255.
      {"16-bit 2-3-1", 16, 3, {0x30, 0x0E, 0x01}, {(2u << 4) | (3u << 1) | 1}, {170, 109, 255}},
      // 10-bit channels keep their top 8 bits.
      {"32-bit 10-10-10", 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, {(1023u << 20) | (512u << 10) | 3},
       {255, 128, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Adds the case name to any failure in this round of the loop.
    SCOPED_TRACE(c.name);
    BmpSpec s;
    s.bitsPerPixel = c.bpp;
    s.compression = c.compression;
    s.masks = c.masks;
    // The width follows from the expected bytes, three per pixel: 6 bytes make a row of 2 pixels.
    // It cannot come from stored, which holds one element per byte for 24 bits and one per pixel
    // otherwise.
    s.width = static_cast<std::int32_t>(c.rgb.size() / 3);
    s.height = 1;
    s.pixelData = StoreRows({c.stored}, c.bpp);
    const Bitmap b = Load(s);
    EXPECT_EQ(b.bitsPerPixel, c.bpp);
    // In the 10-10-10 case the channels lose their two low bits: 1023 becomes 255, 512 becomes 128
    // and 3 becomes 0.
    EXPECT_EQ(b.pixels, c.rgb);
    EXPECT_TRUE(b.colorTable.empty());
  }
}

TEST(BitmapLoader, MasksOfLongerHeadersAreReadFromTheHeader) {
  for (std::uint32_t headerSize : {52u, 56u, 108u, 124u}) {
    SCOPED_TRACE(headerSize);
    BmpSpec s;
    s.headerSize = headerSize;
    s.bitsPerPixel = 32;
    s.compression = 3;
    // Red and blue are swapped against the default places, so a loader that ignored the masks
    // would give 0x33, 0x22, 0x11 and fail the comparison.
    s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};  // R in the low byte
    s.width = 1;
    s.height = 1;
    s.pixelData = StoreRows({{0x00332211}}, 32);
    EXPECT_EQ(Load(s).pixels, (std::vector<std::uint8_t>{0x11, 0x22, 0x33}));
  }
}

TEST(BitmapLoader, LastRowWithoutItsPaddingIsAccepted) {
  BmpSpec s;
  s.width = 3;
  s.height = 2;
  s.palette = test::TestPalette(4);
  s.pixelData = StoreRows({{1, 2, 3}, {3, 2, 1}}, 8);
  // Rows of 3 bytes are padded to 4, so the data shrinks from 8 bytes to 7. Every pixel is still
  // there, unlike in the TruncatedPixels case below, which loses pixels and must be refused.
  s.pixelData.pop_back();  // the stored top row's one padding byte
  EXPECT_EQ(Load(s).pixels, (std::vector<std::uint8_t>{1, 2, 3, 3, 2, 1}));
}

// Each case changes one thing of a valid 8-bit bitmap; the load must say what is wrong.
struct InvalidCase {
  const char* name;
  // Edits the spec before the file is built from it.
  std::function<void(BmpSpec&)> change;
  // A part of the expected message, not the whole of it.
  const char* message;
  friend void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }
};

class InvalidBitmaps : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidBitmaps, RaiseTheInvalidImageError) {
  BmpSpec s;
  s.width = 4;
  s.height = 2;
  s.palette = test::TestPalette(256);
  // Four 8-bit pixels fill a row without padding, and the indices 0 to 7 are all different, so a
  // shortened colour table rules out known pixels.
  s.pixelData = StoreRows({{0, 1, 2, 3}, {4, 5, 6, 7}}, 8);
  // Comes last, so that a case can override anything set above, the pixel data included.
  GetParam().change(s);
  test::ExpectInvalidImage([&] { Load(s); }, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InvalidBitmaps,
    ::testing::Values(
        InvalidCase{"HeaderSize16", [](BmpSpec& s) { s.headerSize = 16; },
                    "unsupported header size 16"},
        InvalidCase{"HeaderSize64", [](BmpSpec& s) { s.headerSize = 64; },
                    "unsupported header size 64"},
        InvalidCase{"TwoBitsPerPixel", [](BmpSpec& s) { s.bitsPerPixel = 2; }, "bits per pixel 2"},
        InvalidCase{"SixtyFourBitsPerPixel", [](BmpSpec& s) { s.bitsPerPixel = 64; },
                    "bits per pixel 64"},
        InvalidCase{"EmbeddedJpeg", [](BmpSpec& s) { s.compression = 4; }, "JPEG"},
        InvalidCase{"EmbeddedPng", [](BmpSpec& s) { s.compression = 5; }, "PNG"},
        InvalidCase{"AlphaBitfields", [](BmpSpec& s) { s.compression = 6; },
                    "unsupported compression 6"},
        InvalidCase{"TwoPlanes", [](BmpSpec& s) { s.planes = 2; }, "planes"},
        InvalidCase{"NegativeWidth", [](BmpSpec& s) { s.width = -4; }, "width"},
        InvalidCase{"ZeroHeight", [](BmpSpec& s) { s.height = 0; }, "height"},
        InvalidCase{"TruncatedPixels", [](BmpSpec& s) { s.pixelData.resize(5); }, "truncated"},
        InvalidCase{"AbsurdSize",
                    [](BmpSpec& s) {
                      // With the extra column this is 16385 x 16384 = 268451840 pixels, just above
                      // 2^28. The pixel data keeps its few bytes, yet the message must speak of
                      // the size, not of missing data.
                      s.width = s.height = 1 << 14;
                      s.width++;
                    },
                    "too large"},
        InvalidCase{"AbsurdWidth",
                    [](BmpSpec& s) {
                      // A single row of 65536 pixels is a small area, so here the width alone has
                      // to be refused.
                      s.width = 1 << 16;
                      s.height = 1;
                    },
                    "too large"},
        InvalidCase{"TooManyColours", [](BmpSpec& s) { s.colorsUsed = 257; }, "257 entries"},
        InvalidCase{"IndexBeyondTable",
                    [](BmpSpec& s) {
                      // The header and the stored table shrink together and stay consistent. Of
                      // the indices 0 to 7 in the pixels, only 7 then lacks an entry.
                      s.colorsUsed = 7;
                      s.palette.resize(7);
                    },
                    "index 7"},
        // The first index of the row that the table lacks is named.
        InvalidCase{"FirstIndexBeyondTableOf200",
                    [](BmpSpec& s) {
                      s.colorsUsed = 200;
                      s.palette.resize(200);
                      // 199 is the last valid index. Of the three that follow, 250 comes first but
                      // is neither the largest nor the smallest, so a loader that reported the
                      // maximum, the minimum or the last one would name another number.
                      s.pixelData = StoreRows({{0, 1, 2, 3}, {199, 250, 255, 201}}, 8);
                    },
                    "pixel index 250 is not in the colour table of 200 entries"},
        InvalidCase{"OneBitIndexBeyondOneEntry",
                    [](BmpSpec& s) {
                      s.bitsPerPixel = 1;
                      s.width = 10;
                      s.colorsUsed = 1;
                      s.palette.resize(1);
                      // The only 1 is the tenth pixel of its row, in the partly used second byte,
                      // so a check of whole bytes alone would miss it.
                      s.pixelData = StoreRows(
                          {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}, 1);
                    },
                    "pixel index 1 is not in the colour table of 1 entries"},
        InvalidCase{"FourBitFirstIndexBeyondTable",
                    [](BmpSpec& s) {
                      s.bitsPerPixel = 4;
                      s.width = 5;
                      s.colorsUsed = 5;
                      s.palette.resize(5);
                      // 4 is the last valid index. 9 comes before the larger 12 in the same row,
                      // so the message must name the first bad index and not the highest.
                      s.pixelData = StoreRows({{0, 4, 9, 12, 3}, {0, 1, 2, 3, 4}}, 4);
                    },
                    "pixel index 9 is not in the colour table of 5 entries"},
        InvalidCase{"StatedFileSizeTooLarge", [](BmpSpec& s) { s.fileSize = 1u << 30; },
                    "shorter than"},
        InvalidCase{"StatedImageSizeTooLarge", [](BmpSpec& s) { s.imageSize = 1u << 30; },
                    "image size"},
        InvalidCase{"PixelOffsetInsideHeaders", [](BmpSpec& s) { s.pixelOffset = 20; },
                    "inside the headers"},
        InvalidCase{"PixelOffsetBeyondFile", [](BmpSpec& s) { s.pixelOffset = 1u << 20; },
                    "beyond the end"},
        InvalidCase{"DensitiesOutOfProportion",
                    [](BmpSpec& s) {
                      // The two densities differ by a factor of ten million.
                      s.xDensity = 3;
                      s.yDensity = 30000000;
                    },
                    "out of proportion"},
        InvalidCase{"Rle8TopDown",
                    [](BmpSpec& s) {
                      // The negative height asks for top-down rows, which BMP does not allow
                      // together with run-length compression. The pixel data stays as it was,
                      // since the expected message concerns the header.
                      s.compression = 1;
                      s.height = -2;
                    },
                    "top-down"},
        InvalidCase{"Rle4WithEightBits", [](BmpSpec& s) { s.compression = 2; }, "does not fit"},
        InvalidCase{"BitfieldsWithEightBits", [](BmpSpec& s) { s.compression = 3; },
                    "colour masks with 8"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BitmapLoader, FaultyColourMasksAreInvalid) {
  struct Case {
    std::vector<std::uint32_t> masks;
    const char* message;
  };
  // The masks fail in different ways: 0 has no bits, 0x0011 has bits 0 and 4 with a gap between
  // them, 0x0FE0 shares bit 11 with the red mask 0xF800, and 0x1F0000 starts at bit 16, above a
  // 16-bit pixel.
  const Case cases[] = {{{0xF800, 0x07E0, 0}, "blue colour mask is empty"},
                        {{0xF800, 0x07E0, 0x0011}, "not one run"},
                        {{0xF800, 0x0FE0, 0x001F}, "overlap"},
                        {{0x1F0000, 0x07E0, 0x001F}, "outside the pixel's bits"}};
  for (const Case& c : cases) {
    BmpSpec s;
    s.bitsPerPixel = 16;
    s.compression = 3;
    s.masks = c.masks;
    s.width = 1;
    s.height = 1;
    // The pixel value is 0, which suits any masks, so only the masks can be the cause of the
    // error.
    s.pixelData = StoreRows({{0}}, 16);
    test::ExpectInvalidImage([&] { Load(s); }, c.message);
  }
}

TEST(BitmapLoader, NotABitmapAtAll) {
  // An empty input, the two signature letters alone, and 18 bytes with a wrong second letter but a
  // plausible header size of 40 at offset 14. Only the type of the exception is checked, not its
  // message.
  const std::vector<std::uint8_t> cases[] = {
      {}, {'B', 'M'}, {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}};
  for (const auto& bytes : cases)
    EXPECT_THROW(LoadBitmapFromMemory(bytes.data(), bytes.size()), InvalidImageError);
}

}  // namespace
}  // namespace qb::image

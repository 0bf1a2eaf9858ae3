// The bitmap loader and BitmapToPng over BMP Suite, a corpus of BMP files that nobody here wrote:
// valid files give PNGs of the pixels an independent decoder gives, invalid ones are refused.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "common/errors.h"
#include "image/bitmap.h"
#include "image/images.h"
#include "images/corpus_index.h"
#include "images/expect_invalid.h"
#include "images/mini_json.h"
#include "images/png_bytes.h"
#include "images/png_decode.h"
#include "images/sha256.h"

namespace qb::image {
namespace {

using Row = test::CorpusRow;

std::string SuiteDir() { return test::ThirdPartyDir() + "bmpsuite/"; }

// What the loader refuses, with a word of its message: every invalid file, the related format,
// and the questionable files that lie outside what Windows itself loads.
const std::map<std::string, std::string> kRefused = {
    {"b/badbitcount.bmp", "bits per pixel 30000"},
    {"b/badbitssize.bmp", "stated image size exceeds"},
    {"b/baddens1.bmp", "out of proportion"},
    {"b/baddens2.bmp", "out of proportion"},
    {"b/badfilesize.bmp", "shorter than its header states"},
    {"b/badheadersize.bmp", "header size 66"},
    {"b/badpalettesize.bmp", "305402420 entries"},
    {"b/badplanes.bmp", "planes"},
    {"b/badrle.bmp", "passes the end of a row"},
    {"b/badrle4.bmp", "passes the end of a row"},
    {"b/badrle4bis.bmp", "moves outside"},
    {"b/badrle4ter.bmp", "moves outside"},
    {"b/badrlebis.bmp", "moves outside"},
    {"b/badrleter.bmp", "moves outside"},
    {"b/badwidth.bmp", "width is -127"},
    {"b/pal8badindex.bmp", "not in the colour table of 101"},
    {"b/reallybig.bmp", "shorter than its header states"},
    {"b/rgb16-880.bmp", "blue colour mask is empty"},
    {"b/rletopdown.bmp", "top-down"},
    {"b/shortfile.bmp", "shorter than its header states"},
    {"x/ba-bm.bmp", "does not begin with \"BM\""},
    {"q/pal1huffmsb.bmp", "header size 64"},
    {"q/pal2.bmp", "bits per pixel 2"},
    {"q/pal2color.bmp", "bits per pixel 2"},
    {"q/pal8os2v2-16.bmp", "header size 16"},
    {"q/pal8os2v2-sz.bmp", "header size 64"},
    {"q/pal8os2v2.bmp", "header size 64"},
    {"q/pal8oversizepal.bmp", "300 entries"},
    {"q/rgb24jpeg.bmp", "JPEG"},
    {"q/rgb24png.bmp", "PNG"},
    {"q/rgb24rle24.bmp", "header size 64"},
    {"q/rgba32abf.bmp", "compression 6"},
    {"q/rgba64.bmp", "bits per pixel 64"},
};

// The rgb-rows hash the PNG must have, and where it comes from. Two independent sources agree on
// "expected"; without it, the hash of widening channels by bit replication, or the corpus's
// rendering in which skipped pixels take colour index 0.
std::pair<std::string, std::string> ExpectedRgbHash(const test::Json& ref) {
  if (!ref["expected"].IsNull()) return {ref["expected"]["rgb_rows_sha256"].text, "expected"};
  const test::Json& widening = ref["channel_widening_check"]["bit replication"];
  if (!widening.IsNull()) return {widening["rgb_rows_sha256"].text, "bit replication"};
  for (const test::Json& r : ref["corpus_reference_renderings"].items) {
    const std::string& png = r["png"].text;
    if (r["opaque"].boolean && png.size() > 6 && png.compare(png.size() - 6, 6, "-0.png") == 0) {
      return {r["rgb_rows_sha256"].text, "rendering " + png};
    }
  }
  return {"", "none"};
}

class BmpSuite : public ::testing::TestWithParam<Row> {};

// The index holds one row for each of the 91 BMP files; a missing index fails here, naming its
// path.
TEST(BmpSuiteIndex, IndexIsThere) { EXPECT_EQ(test::CorpusRows("bmpsuite/index.tsv").size(), 91u); }

// An index that is not there is an error naming its path, not an empty list of files.
TEST(BmpSuiteIndex, MissingIndexIsAnErrorNamingIt) {
  try {
    test::CorpusRows("bmpsuite/no-such-index.tsv");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("bmpsuite/no-such-index.tsv"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(test::CorpusRowsOrNone("bmpsuite/no-such-index.tsv").empty());
}

TEST_P(BmpSuite, LoadsToTheReferencePixelsOrIsRefused) {
  const Row& row = GetParam();
  const std::string name = row.at("file");
  const std::vector<std::uint8_t> file = test::ReadFileBytes(SuiteDir() + name);
  const auto refused = kRefused.find(name);
  if (row.at("verdict") == "valid") {
    ASSERT_EQ(refused, kRefused.end()) << "a valid file is listed as refused";
  }
  if (refused != kRefused.end()) {
    test::ExpectInvalidImage([&] { LoadBitmapFromMemory(file.data(), file.size()); },
                             refused->second);
    return;
  }
  ASSERT_NE(row.at("verdict"), "invalid") << "an invalid file must be listed as refused";

  const Bitmap bitmap = LoadBitmapFromMemory(file.data(), file.size());
  const std::string refName = name.substr(0, name.size() - 4) + ".json";
  const test::Json ref = test::ReadJsonFile(SuiteDir() + "reference/" + refName);
  EXPECT_EQ(bitmap.width, static_cast<std::int32_t>(ref["width"].number));
  EXPECT_EQ(bitmap.height, static_cast<std::int32_t>(ref["height"].number));
  EXPECT_EQ(bitmap.bitsPerPixel, static_cast<std::int32_t>(ref["bits_per_pixel"].number));
  EXPECT_FALSE(bitmap.transparent);

  const test::DecodedPng png = test::DecodePng(test::PngBytes(bitmap, 1));
  EXPECT_EQ(png.width, static_cast<std::uint32_t>(bitmap.width));
  EXPECT_EQ(png.height, static_cast<std::uint32_t>(bitmap.height));
  EXPECT_FALSE(png.hasTransparency);
  if (bitmap.bitsPerPixel <= 8) {
    EXPECT_EQ(png.colorType, 3);
    EXPECT_EQ(png.bitDepth, bitmap.bitsPerPixel);
    ASSERT_EQ(png.palette.size(), std::size_t{1} << bitmap.bitsPerPixel);
    const auto& stored = ref["palette"].items;
    for (std::size_t i = 0; i < png.palette.size(); ++i) {
      std::array<std::uint8_t, 3> want{0, 0, 0};  // padding entries are black
      if (i < stored.size()) {
        for (std::size_t c = 0; c < 3; ++c)
          want[c] = static_cast<std::uint8_t>(stored[i].items[c].number);
      }
      EXPECT_EQ(png.palette[i], want) << "palette entry " << i;
    }
  } else {
    EXPECT_EQ(png.colorType, 2);
    EXPECT_EQ(png.bitDepth, 8);
  }
  const auto [hash, source] = ExpectedRgbHash(ref);
  ASSERT_FALSE(hash.empty()) << "no reference pixels";
  EXPECT_EQ(test::Sha256Hex(png.rgb), hash) << "against " << source;
  const test::Json& indexHash = ref["expected"]["index_rows_sha256"];
  if (!indexHash.IsNull()) {
    EXPECT_EQ(test::Sha256Hex(png.indices), indexHash.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpSuite,
                         ::testing::ValuesIn(test::CorpusRowsOrNone("bmpsuite/index.tsv")),
                         [](const auto& p) { return test::TestNameOf(p.param); });

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(test::Sha256Hex({}),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(test::Sha256Hex({'a', 'b', 'c'}),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::vector<std::uint8_t> million(1000000, 'a');
  EXPECT_EQ(test::Sha256Hex(million),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace qb::image

// The check of a written export: passes on what the run wrote, and names the place where a
// changed file, or one the format made unreadable, does not hold what was written.
#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "export/export_check.h"
#include "export/pixel_digest.h"
#include "export/png_check.h"
#include "fixtures/collecting_log.h"
#include "fixtures/filtered_png.h"
#include "fixtures/recording_shell.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "image/images.h"
#include "images/png_bytes.h"
#include "platform/fs.h"
#include "run/run.h"

namespace qb {
namespace {

using fixtures::FilteredPng;
using fixtures::ReadAll;
using fixtures::TempDir;

const std::string kSampleStore = std::string(QB_SOURCE_DIR) + "/examples/store";

class Check : public ::testing::Test {
 protected:
  // Converts the store with the digests kept; the export's text.
  std::string Convert(const std::string& store) {
    RunServices services{shell, clock, guids, codePage, formats, "OFFICE", 1};
    services.log = &log;
    services.digests = &digests;
    EXPECT_EQ(RunConversion(services, state, RunPaths{ChosenDataDirectory(store), exportFile}),
              RunOutcome::Written);
    return ReadAll(exportFile);
  }

  // Read back whole, and in parts of a few hundred bytes on several threads.
  ExportCheck CheckChanged(const std::string& text) {
    fixtures::WriteFile(changedFile, text);
    ExportCheck whole = CheckExport(changedFile, digests);
    const ExportCheck parts = CheckExport(changedFile, digests, 300);
    // The same, but for the parser's own words, whose line numbers count from the part.
    const auto ours = [](std::vector<std::string> problems) {
      for (auto& p : problems) p = p.substr(0, p.find(" ["));
      return problems;
    };
    EXPECT_EQ(ours(whole.problems), ours(parts.problems));
    return whole;
  }

  TempDir out;
  const std::string exportFile = out / "export.xml";
  const std::string changedFile = out / "changed.xml";
  fixtures::RecordingShell shell;
  FixedClock clock{fixtures::FixedNow(), fixtures::FixedZone()};
  SequenceGuidSource guids{1};
  platform::AnsiCodePage codePage{"WINDOWS-1252"};
  platform::ClipboardFormats formats;
  RunState state;
  fixtures::CollectingLog log;
  WrittenDigests digests;
};

std::string Joined(const ExportCheck& c) {
  std::string s;
  for (const auto& p : c.problems) s += p + "\n";
  return s;
}

TEST_F(Check, TheSampleStoresExportHoldsWhatWasWritten) {
  const ExportCheck c = CheckChanged(Convert(kSampleStore));
  EXPECT_TRUE(c.Passed()) << Joined(c);
  EXPECT_EQ(ExportCheckText(c), "Verified: 3 collections, 8 clips, 11 items, 1 image");
  // Asked to stop, it reads nothing more and never passes.
  std::stop_source stop;
  stop.request_stop();
  const ExportCheck stopped = CheckExport(exportFile, digests, 300, stop.get_token());
  EXPECT_FALSE(stopped.Passed());
  EXPECT_EQ(stopped.problems, std::vector<std::string>{"the check of \"" + exportFile +
                                                       "\" was stopped before its end"});
}

TEST_F(Check, AnExportChangedByOneByteFailsNamingThePlace) {
  const std::string written = Convert(kSampleStore);
  const auto once = [&](const std::string& from, const std::string& to) {
    std::string text = written;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // The PNG's DATA: a letter in the middle of its Base64.
  const std::size_t png = written.find("<FORMATNAME>PNG</FORMATNAME>");
  ASSERT_NE(png, std::string::npos);
  const std::size_t data = written.find("<DATA>", png) + 6 + 60;
  std::string pngChanged = written;
  pngChanged[data] = pngChanged[data] == 'A' ? 'B' : 'A';
  // A character no Base64 has, and padding before the end, each halfway through the image's DATA.
  const std::size_t half = (data + written.find("</DATA>", data)) / 2;
  std::string notBase64 = written, padded = written;
  notBase64[half] = '*';
  padded[half + 1] = '=';

  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"a letter of a title", once("<TITLE>Bread<", "<TITLE>Brexd<"),
       "clip 2 of 8 (\"Bread\", collection \"Recipes\"): its text in the export differs from what "
       "was written"},
      {"a tag's name", once("</LOCALE>", "</LOCALF>"),
       "the export is not well-formed at line 26, column "},
      {"a percent escape", once("Flour%2C", "Flour%2G"),
       "clip 2 of 8 (\"Bread\", collection \"Recipes\"), item 1 (CF_TEXT): its DATA is not "
       "percent-encoded text"},
      {"a letter of an image's Base64", pngChanged, ": its PNG does not decode: the CRC of its"},
      {"a character of no Base64 in an image's", notBase64,
       "item 1 (PNG): its DATA is not the Base64 of a PNG"},
      {"padding inside an image's Base64", padded,
       "item 1 (PNG): its DATA is not the Base64 of a PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExportCheck check = CheckChanged(c.text);
    EXPECT_FALSE(check.Passed());
    EXPECT_NE(Joined(check).find(c.expected), std::string::npos) << Joined(check);
  }
  const ExportCheck tag = CheckChanged(cases[1].text);
  EXPECT_NE(
      Joined(tag).find("in clip 1 of 8 (\"Caf%E9 address\", collection \"Long-Term\"), its LOCALE"),
      std::string::npos)
      << Joined(tag);
  // Cut short after the first clip: the rest is missing.
  const std::size_t cut = written.find("  <Collection>", written.find("<Clip>"));
  const ExportCheck shortened = CheckChanged(written.substr(0, cut) + "</Quillbox_XML>\r\n");
  EXPECT_NE(
      Joined(shortened).find("the export ends after 2 of the 11 elements written below its root"),
      std::string::npos)
      << Joined(shortened);
}

TEST_F(Check, ARawControlCharacterInACreatorIsNamedAsTheFormatWritesIt) {
  TempDir store;
  fixtures::CollSpec coll;
  coll.title = "Work";
  coll.clips = {fixtures::MakeClip(1, "Plain", {fixtures::TextItem("one")}, 45000.0),
                fixtures::MakeClip(2, "Odd one", {fixtures::TextItem("two")}, 45000.0)};
  coll.clips[1].creator = "Note\x01pad";
  fixtures::WriteCollection(store / "Work/", coll);
  const ExportCheck c = CheckChanged(Convert(store.Dir()));
  ASSERT_FALSE(c.Passed());
  // The parser refuses it where it stands, or (a lenient one) hands it over, and it is found.
  const std::string& p = c.problems[0];
  EXPECT_EQ(p.rfind("the export is not well-formed", 0), 0u) << p;
  EXPECT_NE(p.find(" in clip 2 of 2 (\"Odd one\", collection \"Work\"), its CREATOR: "),
            std::string::npos)
      << p;
  EXPECT_NE(p.find("raw control character"), std::string::npos) << p;
  EXPECT_NE(
      p.find("(the format writes such texts as they are; strict XML readers refuse the file)"),
      std::string::npos)
      << p;
}

// What the PNG decodes to agrees with the bitmap's pixels, for each row form the export writes.
TEST(PngPixels, DecodeToThePixelDigestOfTheirBitmap) {
  const auto make = [](int bpp, int width, int height) {
    image::Bitmap b;
    b.width = width;
    b.height = height;
    b.bitsPerPixel = bpp;
    const bool indexed = bpp <= 8;
    for (int i = 0; indexed && i < (1 << bpp) - 1; ++i)  // one entry short: padded with black
      b.colorTable.push_back(image::RgbQuad{static_cast<std::uint8_t>(i * 7),
                                            static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i * 3), 0});
    const std::size_t perPixel = indexed ? 1 : 3;
    b.pixels.resize(static_cast<std::size_t>(width * height) * perPixel);
    for (std::size_t i = 0; i < b.pixels.size(); ++i)
      b.pixels[i] =
          static_cast<std::uint8_t>(indexed ? (i * 5 + i / 7) % (1u << bpp) : i * 31 + i / 3);
    return b;
  };
  for (const int bpp : {1, 4, 8, 24}) {
    SCOPED_TRACE(bpp);
    const image::Bitmap b = make(bpp, 37, 21);
    const std::vector<std::uint8_t> png = test::PngBytes(b, 2);
    const PngPixels decoded = DecodePngPixels(png.data(), png.size());
    ASSERT_TRUE(decoded.ok) << decoded.problem;
    EXPECT_EQ(decoded.digest, PixelDigest(b));
    image::Bitmap other = b;
    other.pixels[other.pixels.size() / 2] ^= 1;
    EXPECT_NE(PixelDigest(other), decoded.digest);
  }
  const std::vector<std::uint8_t> png = test::PngBytes(make(24, 5, 5), 1);
  const std::vector<std::uint8_t> cut(png.begin(), png.end() - 20);
  EXPECT_FALSE(DecodePngPixels(cut.data(), cut.size()).ok);
}

// Each filter undone for each pixel size the check meets (palette, RGB, RGBA), in PNGs made here
// whatever filters the encoder happens to choose.
TEST(PngPixels, EachFilterIsUndoneForEachPixelSize) {
  constexpr int kWidth = 11, kHeight = 5;
  image::Bitmap indexed;
  indexed.width = kWidth;
  indexed.height = kHeight;
  indexed.bitsPerPixel = 8;
  std::vector<std::uint8_t> palette;
  for (int i = 0; i < 200; ++i) {
    const image::RgbQuad c{static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i * 5 + 1),
                           static_cast<std::uint8_t>(255 - i), 0};
    indexed.colorTable.push_back(c);
    palette.insert(palette.end(), {c.red, c.green, c.blue});
  }
  image::Bitmap rgb = indexed;
  rgb.bitsPerPixel = 24;
  rgb.colorTable.clear();
  std::vector<std::uint8_t> rgba;
  unsigned seed = 7;
  const auto next = [&seed] {
    return static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  };
  for (int i = 0; i < kWidth * kHeight; ++i) {
    indexed.pixels.push_back(static_cast<std::uint8_t>(next() % 200));
    const std::uint8_t r = next(), g = next(), b = next();
    rgb.pixels.insert(rgb.pixels.end(), {r, g, b});
    rgba.insert(rgba.end(), {r, g, b, next()});  // the alpha is no part of the pixels compared
  }
  for (int filter = 0; filter <= 4; ++filter) {
    SCOPED_TRACE(filter);
    const struct {
      int colourType;
      const std::vector<std::uint8_t>& raw;
      const std::vector<std::uint8_t>& palette;
      const image::Bitmap& bitmap;
    } forms[] = {
        {3, indexed.pixels, palette, indexed}, {2, rgb.pixels, {}, rgb}, {6, rgba, {}, rgb}};
    for (const auto& f : forms) {
      SCOPED_TRACE(f.colourType);
      const std::vector<std::uint8_t> png =
          FilteredPng(f.colourType, kWidth, kHeight, f.raw, filter, f.palette);
      const PngPixels decoded = DecodePngPixels(png.data(), png.size());
      ASSERT_TRUE(decoded.ok) << decoded.problem;
      EXPECT_EQ(decoded.digest, PixelDigest(f.bitmap));
    }
  }
  // An index past the palette's end is named, not read beyond it.
  std::vector<std::uint8_t> beyond = indexed.pixels;
  beyond[kWidth + 3] = 200;  // the first index past the 200 entries
  const std::vector<std::uint8_t> png = FilteredPng(3, kWidth, kHeight, beyond, 0, palette);
  const PngPixels decoded = DecodePngPixels(png.data(), png.size());
  EXPECT_FALSE(decoded.ok);
  EXPECT_NE(decoded.problem.find("beyond the palette in row 2"), std::string::npos)
      << decoded.problem;
}

}  // namespace
}  // namespace qb

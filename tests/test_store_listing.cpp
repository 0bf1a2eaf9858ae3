// The store listing: every collection folder a run reads, with the clips its header announces,
// also where the store is damaged; on an undamaged store the totals are the run's; where a run
// would read nothing, the run's own warning. And the texts, a table of cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "fixtures/recording_shell.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "platform/fs.h"
#include "reader/store_plan.h"
#include "run/figures_text.h"
#include "run/run.h"
#include "run/store_listing_lines.h"

namespace qb {
namespace {

using fixtures::TempDir;
namespace fs = std::filesystem;
// The platform's separator builds the paths on disk; the folders expected from a listing are
// written with "/" and compared through ShownOf.
constexpr char S = platform::kPathSeparator;

// A pixel pattern for the test bitmaps that varies with both coordinates; the mask keeps it within
// a byte, so x 2 and y 1 give 87.
std::uint32_t Grey(int x, int y) { return static_cast<std::uint32_t>((x * 40 + y * 7) & 0xFF); }

fixtures::CollSpec Coll(const std::string& title, int clips) {
  fixtures::CollSpec c;
  c.title = title;
  for (int i = 1; i <= clips; ++i) {
    c.clips.push_back(fixtures::MakeClip(i, title + " clip " + std::to_string(i),
                                         {fixtures::TextItem("text " + std::to_string(i))},
                                         45000.0 + i));
  }
  return c;
}

// A run of the store into a folder of its own; its totals, and the warning it gave.
struct RunResult {
  RunOutcome outcome;
  RunTotals totals;
  std::vector<std::string> warnings;
};

// The clock, the GUIDs and the code page are fixed, so repeated runs of one store differ in
// nothing but the store. The export goes to a separate folder, which keeps it out of the data
// directory being listed. The recording shell collects the warnings that the refusal test
// compares.
RunResult RunOf(const DataDirChoice& dataDir) {
  TempDir out;
  fixtures::RecordingShell shell;
  FixedClock clock{fixtures::FixedNow(), fixtures::FixedZone()};
  SequenceGuidSource guids{1};
  platform::AnsiCodePage codePage{"WINDOWS-1252"};
  platform::ClipboardFormats formats;
  RunState state;
  RunServices services{shell, clock, guids, codePage, formats, "OFFICE", 1};
  const RunOutcome outcome = RunConversion(services, state, RunPaths{dataDir, out / "export.xml"});
  return {outcome, state.totals, shell.warnings};
}

// The part of a listed collection that the tests compare. The defaulted comparison lets whole
// vectors be checked at once, order included.
struct Shown {
  std::string folder;
  std::string title;
  std::int32_t clips;
  std::int32_t clipDataFiles;
  std::int32_t imageFiles;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> ShownOf(const StoreListing& listing) {
  std::vector<Shown> shown;
  for (const auto& c : listing.collections) {
    std::string folder = c.folder;
    // Windows separators are turned into "/" so that one expected table serves every platform.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    shown.push_back({folder, c.title, c.clips, c.clipDataFiles, c.imageFiles});
  }
  return shown;
}

TEST(StoreListing, TheSampleStoreListsEachCollectionAndTheRunsTotals) {
  const std::string sample = std::string(QB_SOURCE_DIR) + S + "examples" + S + "store";
  const StoreListing listing = ListStore(sample);
  // A parent comes before the collections nested in it, and a nested one counts only its own
  // clips: Long-Term shows 1, not 2.
  EXPECT_EQ(ShownOf(listing), (std::vector<Shown>{{"Long-Term/", "Long-Term", 1, 0, 0},
                                                  {"Long-Term/Recipes/", "Recipes", 1, 0, 0},
                                                  {"Short-Term/", "Short-Term", 6, 1, 2}}));
  const auto root = platform::RootOf(sample);
  // The root is dereferenced just below, so the test has to end here if there is none.
  ASSERT_TRUE(root);
  const StoreTotals totals = TotalsOf(listing);
  // The listing's size must equal that of the plan made for the same store.
  EXPECT_EQ(totals.bytes, PlanStore(sample, &*root).Bytes());
  // It loses an item of a clip, never a clip: the run's figures are the listing's.
  const RunResult run = RunOf(ChosenDataDirectory(sample));
  EXPECT_EQ(run.outcome, RunOutcome::Written);
  EXPECT_EQ(run.totals.clipsExported, totals.clips);
  EXPECT_EQ(run.totals.collectionsExported, totals.collections);
}

TEST(StoreListing, UndamagedStoresHaveTheRunsTotals) {
  // Each layout a function that fills the data directory.
  const std::vector<void (*)(const std::string&)> layouts = {
      // Nested collections, a folder with a dot (never entered), a plain folder (ends its branch).
      [](const std::string& d) {
        // Only A and Inner are reached, which makes 2 collections and 5 clips. The 4 clips of the
        // dotted folder and the 5 below the plain one must appear in neither the listing nor the
        // run.
        fixtures::WriteCollection(d + "A" + S, Coll("A", 2));
        fixtures::WriteCollection(d + "A" + S + "Inner" + S, Coll("Inner", 3));
        fixtures::WriteCollection(d + "old.copy" + S, Coll("Dotted", 4));
        fixtures::WriteCollection(d + "Plain" + S + "Below" + S, Coll("Below", 5));
      },
      // The data directory's own collection file, which no run reads; clip data and image files.
      [](const std::string& d) {
        // If the data directory's own file were counted, the totals would be 2 collections and 10
        // clips instead of 1 and 3.
        fixtures::WriteCollection(d, Coll("Own", 7));
        fixtures::CollSpec filed = Coll("Filed", 3);
        filed.clips[0].hasDataFile = 1;
        filed.clips[1].items.push_back(fixtures::ImageItem(1));
        filed.clips[2].items.push_back(fixtures::ImageItem(2));
        fixtures::WriteCollection(d + "Filed" + S, filed);
        // Three image files are written for two image items. The listing at the end of this test
        // expects a count of 2, not 3, with I3.emf and I3.wmf both lying there for the third clip.
        fixtures::WriteFile(d + "Filed" + S + "I2.bmp", fixtures::Bmp24(3, 2, Grey));
        fixtures::WriteFile(d + "Filed" + S + "I3.emf", fixtures::MinimalEmf(100, 100));
        fixtures::WriteFile(d + "Filed" + S + "I3.wmf", fixtures::PlaceableWmf(10, 10, 1440));
      },
      // A collection without clips.
      [](const std::string& d) {
        // A collection that adds nothing to the clips still has to be treated alike by the listing
        // and the run, or their collection totals would differ.
        fixtures::WriteCollection(d + "Empty" + S, Coll("Empty", 0));
        fixtures::WriteCollection(d + "Full" + S, Coll("Full", 1));
      },
  };
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    // Each layout gets a new data directory, so its collections cannot mix with those of the
    // layout before.
    TempDir data;
    layouts[i](data.Dir());
    const StoreTotals totals = TotalsOf(ListStore(data.Dir()));
    const RunResult run = RunOf(ChosenDataDirectory(data.Dir()));
    ASSERT_EQ(run.outcome, RunOutcome::Written) << i;
    // Equal totals are promised only where nothing was lost, so this confirms that the layout
    // really is undamaged.
    EXPECT_FALSE(SomethingLost(run.totals)) << i;
    EXPECT_EQ(run.totals.clipsExported, totals.clips) << i;
    EXPECT_EQ(run.totals.collectionsExported, totals.collections) << i;
  }
  TempDir data;
  layouts[1](data.Dir());
  EXPECT_EQ(ShownOf(ListStore(data.Dir())), (std::vector<Shown>{{"Filed/", "Filed", 3, 1, 2}}));
}

TEST(StoreListing, DamagedStoresListEveryCollectionWithTheClipsItsHeaderAnnounces) {
  TempDir data;
  // A collection file cut inside its second clip.
  fixtures::WriteCollection(data / "Cut" + S, Coll("Cut", 3));
  const std::string cut = data / "Cut" + S + "_COLL.QB4";
  const fixtures::Bytes header = fixtures::CollectionHeader(Coll("Cut", 3));
  const fixtures::Bytes first = fixtures::ClipRecord(Coll("Cut", 3).clips[0]);
  // The file keeps its header, the whole first clip and 5 bytes of the second. The header still
  // announces 3 clips, but a run can read only 1.
  fs::resize_file(cut, header.size() + first.size() + 5);
  // A clip whose one item is an image file that is missing, beside one whose image is there.
  fixtures::CollSpec pictures = Coll("Pictures", 2);
  // Assigning the items replaces the text item that Coll made. With the image as its only item, a
  // clip whose image file is missing has nothing left to export and is lost as a whole.
  pictures.clips[0].items = {fixtures::ImageItem(1)};
  pictures.clips[1].items = {fixtures::ImageItem(1)};
  fixtures::WriteCollection(data / "Pictures" + S, pictures);
  // This is the first clip's image. The second clip would need I2.bmp, which is not written.
  fixtures::WriteFile(data / "Pictures" + S + "I1.bmp", fixtures::Bmp24(2, 2, Grey));
  fixtures::WriteCollection(data / "Whole" + S, Coll("Whole", 1));
#ifndef _WIN32
  // A collection file that is no regular file: the run cannot read it either.
  fs::create_directories(data / "Pipe");
  // Opening a named pipe for reading normally blocks until something opens it for writing, so the
  // kind of file has to be checked first or the test would hang.
  ASSERT_EQ(::mkfifo((data / "Pipe" + S + "_COLL.QB4").c_str(), 0600), 0);
#endif

  const StoreListing listing = ListStore(data.Dir());
  std::vector<Shown> expected = {{"Cut/", "Cut", 3, 0, 0},
                                 {"Pictures/", "Pictures", 2, 0, 1},
#ifndef _WIN32
                                 {"Pipe/", "", 0, 0, 0},
#endif
                                 {"Whole/", "Whole", 1, 0, 0}};
  EXPECT_EQ(ShownOf(listing), expected);
#ifndef _WIN32
  // Index 2 is Pipe in the expected order. It is listed with no title and no clips, and the reason
  // it could not be read is kept beside it.
  EXPECT_NE(listing.collections[2].whyNotRead.find("Not a regular file"), std::string::npos)
      << listing.collections[2].whyNotRead;
#endif
  const RunResult run = RunOf(ChosenDataDirectory(data.Dir()));
  EXPECT_EQ(run.outcome, RunOutcome::Written);
  EXPECT_TRUE(SomethingLost(run.totals));
  // One clip comes from each of Cut, Pictures and Whole; Pipe gives none.
  EXPECT_EQ(run.totals.clipsExported, 1 + 1 + 1);  // the listing still says 3, 2 and 1
  // The headers announce 3, 2 and 1, and the unreadable Pipe adds 0.
  EXPECT_EQ(TotalsOf(listing).clips, 6);
}

TEST(StoreListing, WhereARunReadsNothingItGivesTheRunsOwnWarning) {
  TempDir data;
  fixtures::WriteCollection(data / "Store" + S + "Notes" + S, Coll("Notes", 1));
  // The file one folder down, so that no suggestion looks beyond the test's own folder.
  fs::create_directories(data / "Files");
  fixtures::WriteFile(data / "Files" + S + "a-file.txt", std::string("no folder"));
  fs::create_directories(data / "Empty");
  platform::DataDirectorySetting nothingSaved;
  nothingSaved.lookedIn = {"/nowhere/user.reg"};
  // The choices cover a missing path, a file, an empty folder, a collection folder and its file
  // given in place of the store, and a saved setting that names no folder.
  const DataDirChoice cases[] = {
      ChosenDataDirectory(data / "missing"),
      ChosenDataDirectory(data / "Files" + S + "a-file.txt"),
      ChosenDataDirectory(data / "Empty"),
      ChosenDataDirectory(data / "Store" + S + "Notes"),  // a collection folder: its store meant
      ChosenDataDirectory(data / "Store" + S + "Notes" + S + "_COLL.QB4"),
      SavedDataDirectory(nothingSaved),
  };
  for (const DataDirChoice& choice : cases) {
    const ListedStore listed = ListDataDirectory(choice);
    const RunResult run = RunOf(choice);
    ASSERT_TRUE(listed.refusal) << choice.path;
    ASSERT_EQ(run.warnings.size(), 1u) << choice.path;
    // The refusal is compared with what a real run says, not with a fixed text, so the two cannot
    // drift apart. The assertions before it make sure that there is a refusal and exactly one
    // warning to compare.
    EXPECT_EQ(*listed.refusal, run.warnings[0]);
  }
  // The store folder itself is accepted, so the refusals for Notes come from pointing one level
  // too deep and not from the store.
  EXPECT_FALSE(ListDataDirectory(ChosenDataDirectory(data / "Store")).refusal);
}

// Sizes step up by 1024, unlike the megabytes of the progress line: 1,023 is still bytes, and 1536
// is 1.5 KB. Small figures keep one decimal, while 312 MB and 1,023 MB have none. The LL suffix
// makes the shifts 64-bit, which 5 shifted by 30 needs.
TEST(StoreListingText, TotalsAndSizes) {
  const struct {
    StoreTotals totals;
    const char* text;
  } cases[] = {
      {{12, 4531, 38, 312LL << 20}, "12 collections, 4,531 clips, 38 images, 312 MB"},
      {{1, 1, 1, 1}, "1 collection, 1 clip, 1 image, 1 byte"},
      {{0, 0, 0, 0}, "0 collections, 0 clips, 0 images, 0 bytes"},
      {{1000, 1234567, 1000000, 1023},
       "1,000 collections, 1,234,567 clips, 1,000,000 images, "
       "1,023 bytes"},
      {{2, 3, 0, 1536}, "2 collections, 3 clips, 0 images, 1.5 KB"},
      {{2, 3, 0, (5LL << 30) + (1LL << 29)}, "2 collections, 3 clips, 0 images, 5.5 GB"},
      {{2, 3, 0, 1023LL << 20}, "2 collections, 3 clips, 0 images, 1,023 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoreTotalsText(c.totals), c.text);
  // The minus sign is no digit, so it does not shift the groups of three.
  EXPECT_EQ(Thousands(-1234), "-1,234");
  EXPECT_EQ(Thousands(999), "999");
}

// Titles are held as code page bytes and shown as UTF-8, so E9 becomes C3 A9. In a title, the
// carriage return and the line feed each become a space, which gives two spaces where OneLine
// gives one. A reason for not reading the file takes the place of the title and the clip count,
// but the other figures stay.
TEST(StoreListingText, OneLinePerCollection) {
  const platform::AnsiCodePage cp1252{"WINDOWS-1252"};
  const struct {
    ListedCollection collection;
    const char* line;
  } cases[] = {
      {{"Long-Term/Recipes/", "Recipes", 1, "", 0, 0, 180, 0},
       "  Long-Term/Recipes/  \"Recipes\": 1 clip, no clip data files, no images, 180 bytes"},
      {{"Short-Term/", "Caf\xE9", 4531, "", 1, 2, 3584, 0},
       "  Short-Term/  \"Caf\xC3\xA9\": 4,531 clips, 1 clip data file, 2 images, 3.5 KB"},
      {{"A/", "Line\r\nbreak", 2, "", 12, 1, 2048, 0},
       "  A/  \"Line  break\": 2 clips, 12 clip data files, 1 image, 2.0 KB"},
      {{"Pipe/", "", 0, "Cannot open file \"x\". Not a regular file", 0, 0, 0, 0},
       "  Pipe/  its collection file cannot be read (Cannot open file \"x\". Not a regular "
       "file), no clip data files, no images, 0 bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListedCollectionLine(c.collection, cp1252), c.line);

  StoreListing listing;
  listing.collections = {cases[0].collection, cases[1].collection};
  // The closing line sums the two collections: 1 and 4,531 clips make 4,532, and 180 and 3,584
  // bytes make 3,764, which is 3.7 KB. Clip data files appear in the collection lines but not in
  // this total.
  EXPECT_EQ(
      StoreListingLines("/data", listing, cp1252),
      (std::vector<std::string>{"The store at \"/data\", as a run reads it:", cases[0].line,
                                cases[1].line, "2 collections, 4,532 clips, 2 images, 3.7 KB"}));
}

}  // namespace
}  // namespace qb

// The run's figures and texts for its shells: progress values, the closing summary, exit
// statuses, the overview lines, the default export name's suffix and the import log's place.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/temp_dir.h"
#include "platform/fs.h"
#include "run/defaults.h"
#include "run/exit_status.h"
#include "run/import_log_path.h"
#include "run/log_lines.h"
#include "run/progress_values.h"
#include "run/run_summary.h"

namespace qb {
namespace {

using fixtures::TempDir;

TEST(ProgressValues, SharesStopShortOfCompleteAndRoundAsTheyShould) {
  const struct {
    std::int64_t done, total;
    int reading, writing;
  } cases[] = {
      {0, 0, 0, 0},         {5, 0, 0, 99},      // no total known: reading shows nothing yet
      {0, 200, 0, 0},       {1, 200, 0, 0},     // 0.5 % of the nodes: the half goes to the even 0
      {3, 200, 1, 2},       {199, 200, 99, 99}, // 1.5 % of the nodes: to the even 2
      {200, 200, 99, 99},   {250, 200, 99, 99}, // all of it, or more than was counted
      {-3, 200, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    EXPECT_EQ(ReadingPercent(c.done, c.total), c.reading);
    EXPECT_EQ(WritingPercent(c.done, c.total), c.writing);
  }
  EXPECT_EQ(RoundedNodePercent(200, 200), 100);
}

TEST(ProgressValues, TimeLeftAndRateAtTheRateSoFar) {
  EXPECT_FALSE(SecondsLeft(0, 100, 10.0));
  EXPECT_FALSE(SecondsLeft(50, 100, 0.2));  // too soon to tell
  ASSERT_TRUE(SecondsLeft(25, 100, 5.0));
  EXPECT_DOUBLE_EQ(*SecondsLeft(25, 100, 5.0), 15.0);
  EXPECT_DOUBLE_EQ(*SecondsLeft(120, 100, 5.0), 0.0);
  const struct {
    double seconds;
    const char* text;
  } durations[] = {{0, "0 s"}, {0.2, "1 s"}, {59, "59 s"}, {60, "1 min 00 s"}, {125, "2 min 05 s"},
                   {3600, "1 h 00 min"}, {3725, "1 h 02 min"}};
  for (const auto& d : durations) EXPECT_EQ(DurationText(d.seconds), d.text) << d.seconds;
  EXPECT_EQ(RateText(RunPhase::Reading, 16'200'000, 2.0), "8.1 MB/s");
  EXPECT_EQ(RateText(RunPhase::Writing, 2468, 2.0), "1234 nodes/s");
  EXPECT_EQ(RateText(RunPhase::Reading, 100, 0.1), "");
}

TEST(RunSummary, SaysWhatWasExportedAndWhatWasLostWithTheImportLog) {
  RunTotals t;
  t.clipsExported = 8;
  t.collectionsExported = 3;
  t.exportFile = "/tmp/out.xml";
  t.importLog = "/home/me/.local/state/qb5to7/importlog.txt";
  EXPECT_FALSE(SomethingLost(t));
  EXPECT_EQ(SummaryText(t), "Exported 8 clips in 3 collections to \"/tmp/out.xml\".");

  const struct {
    std::int32_t clips, items, files;
    const char* lost;
  } cases[] = {
      {1, 0, 0, "1 clip skipped"},
      {0, 2, 0, "2 items left out of their clips"},
      {0, 0, 1, "1 collection file not read to the end"},
      {0, 1, 0, "1 item left out of its clip"},
      {44, 3, 2, "44 clips skipped, 3 items left out of their clips, 2 collection files not read to the end"},
  };
  for (const auto& c : cases) {
    RunTotals lossy = t;
    lossy.clipsSkipped = c.clips;
    lossy.itemsSkipped = c.items;
    lossy.collectionFilesUnread = c.files;
    EXPECT_TRUE(SomethingLost(lossy));
    EXPECT_EQ(SummaryText(lossy), std::string("Exported 8 clips in 3 collections to \"/tmp/out.xml\".  Lost: ") +
                                      c.lost + ".  The import log \"" + t.importLog + "\" tells why.");
  }
  RunTotals one;
  one.clipsExported = 1;
  one.collectionsExported = 1;
  one.exportFile = "x.xml";
  EXPECT_EQ(SummaryText(one), "Exported 1 clip in 1 collection to \"x.xml\".");
}

TEST(ExitStatus, OfEachWayARunEnds) {
  RunTotals clean;
  RunTotals lossy;
  lossy.itemsSkipped = 1;
  const struct {
    RunOutcome outcome;
    const RunTotals* totals;
    int status;
  } cases[] = {
      {RunOutcome::Written, &clean, 0},           {RunOutcome::Written, &lossy, 3},
      {RunOutcome::Cancelled, &clean, 1},         {RunOutcome::ExportFolderMissing, &clean, 2},
      {RunOutcome::OutputRefused, &clean, 2},     {RunOutcome::DataDirMissing, &clean, 2},
      {RunOutcome::NoCollections, &clean, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExitStatusOf(c.outcome, *c.totals), c.status) << static_cast<int>(c.outcome);
  }
}

TEST(LogLines, TheOverviewKeepsTheCollectionsTheirErrorsAndTheResults) {
  const struct {
    const char* line;
    bool kept;
  } cases[] = {
      {"Loading collection [Short-Term]", true},
      {"Collection [Notes] has 6 clips", true},
      {"  Loaded [6] clips", true},
      {"Error: [Cannot open file \"x\". Not a regular file]", true},
      {"Results: [8] clips loaded successfully, [0] clips skipped due to errors.", true},
      {"Importing _COLL.QB4", false},
      {"Saving COLL [Notes] to XML", false},
      {" Saving CLIP [Greeting] to XML", false},
      {"End of Import at 12/22/2026 14:05:30", false},
      {"150 Clips Processed", false},
      {"Writing output file", false},
      {"", false},
      {"0 XML Nodes Remaining", false},
      {"Operation Completed", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOverviewLine(c.line), c.kept) << c.line;
  EXPECT_EQ(OneLine("Collection [Two\r\nlines\rand\nmore] has 1 clips"), "Collection [Two lines and more] has 1 clips");
  EXPECT_EQ(OneLine("\r\n\r\n"), "  ");
  EXPECT_EQ(OneLine("plain"), "plain");
}

TEST(DefaultExportName, AnExistingNameGetsTheNextFreeSuffix) {
  TempDir dir;
  const std::string name = dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405.XML";
  EXPECT_EQ(FreeExportName(name), name);
  fixtures::WriteFileText(name, "first");
  EXPECT_EQ(FreeExportName(name), dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405_2.XML");
  fixtures::WriteFileText(dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405_2.XML", "second");
  std::filesystem::create_directories(dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405_3.XML");  // a folder counts too
  EXPECT_EQ(FreeExportName(name), dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405_4.XML");
  std::filesystem::create_directories(dir / "a.b");
  fixtures::WriteFileText(dir / "a.b/noext", "x");
  EXPECT_EQ(FreeExportName(dir / "a.b/noext"), dir / "a.b/noext_2");  // a dot in a folder is no extension
}

TEST(ImportLogPlace, BesideTheProgramOnlyWhereTheSystemKeepsFilesThereAndItCanBeWritten) {
  const std::string sep(1, platform::kPathSeparator);
  const struct {
    bool beside, writable;
    const char* folder;
  } cases[] = {{true, true, "prog"}, {true, false, "state"}, {false, true, "state"}, {false, false, "state"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ImportLogFolder(c.beside, "prog", c.writable, "state" + sep), c.folder + sep);
  }
  // On this system: Windows keeps it beside the program; elsewhere never, even when it could.
  const std::string place = ImportLogPlace();
  EXPECT_EQ(platform::FileNameOf(place), "importlog.txt");
  if (!platform::kFilesBesideProgram) {
    EXPECT_EQ(platform::FolderOf(place) + sep, platform::UserStateDir());
  }
}

}  // namespace
}  // namespace qb

// The run's figures and the command line's texts of them: progress values, the closing summary,
// exit statuses, the overview lines, the default export name's suffix and the import log's place.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/console_shell.h"
#include "cli/exit_status.h"
#include "cli/log_lines.h"
#include "cli/progress_texts.h"
#include "fixtures/temp_dir.h"
#include "platform/fs.h"
#include "run/defaults.h"
#include "run/import_log_path.h"
#include "run/loss_report_text.h"
#include "run/progress_values.h"
#include "run/run_summary.h"

namespace qb {
namespace {

using fixtures::TempDir;

// Both shares come from the same counts but round differently: 3 of 200 is 1.5 %, which reading
// cuts to 1 and writing rounds to 2. Both are held to the range 0 to 99, so a phase under way does
// not claim to be complete.
TEST(ProgressValues, SharesStopShortOfCompleteAndRoundAsTheyShould) {
  const struct {
    std::int64_t done, total;
    int reading, writing;
  } cases[] = {
      {0, 0, 0, 0},       {5, 0, 0, 99},       // no total known: reading shows nothing yet
      {0, 200, 0, 0},     {1, 200, 0, 0},      // 0.5 % of the nodes: the half goes to the even 0
      {3, 200, 1, 2},     {199, 200, 99, 99},  // 1.5 % of the nodes: to the even 2
      {200, 200, 99, 99}, {250, 200, 99, 99},  // all of it, or more than was counted
      {-3, 200, 0, 0},
  };
  // The trace names the counts of the failing case, since both expectations share one source line
  // for the whole table.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    EXPECT_EQ(ReadingPercent(c.done, c.total), c.reading);
    EXPECT_EQ(WritingPercent(c.done, c.total), c.writing);
  }
  // The rounded share itself has no cap at 99: a full count gives 100 here, while WritingPercent
  // gives 99 for the same arguments.
  EXPECT_EQ(RoundedNodePercent(200, 200), 100);
}

// The rate is the amount done over the seconds elapsed, and the time left is the remaining amount
// over that rate. Both have a defined answer when there is too little to go on: a rate of 0, and
// an empty optional for the time.
TEST(ProgressValues, TimeLeftAndRateAtTheRateSoFar) {
  EXPECT_DOUBLE_EQ(RatePerSecond(0, 10.0), 0.0);
  EXPECT_DOUBLE_EQ(RatePerSecond(50, 0.2), 0.0);  // too soon to tell
  EXPECT_DOUBLE_EQ(RatePerSecond(25, 5.0), 5.0);
  // With nothing done there is no estimate, even though a usable rate is passed in.
  EXPECT_FALSE(SecondsLeft(0, 100, 5.0));
  EXPECT_FALSE(SecondsLeft(50, 100, 0.0));  // no rate yet
  // The optional must hold a value before the next line dereferences it. 25 in 5 s is 5 per
  // second, so the remaining 75 take 15 s.
  ASSERT_TRUE(SecondsLeft(25, 100, RatePerSecond(25, 5.0)));
  EXPECT_DOUBLE_EQ(*SecondsLeft(25, 100, RatePerSecond(25, 5.0)), 15.0);
  // More done than the total would leave -20 to do; the result is held at 0 rather than going
  // negative.
  EXPECT_DOUBLE_EQ(*SecondsLeft(120, 100, RatePerSecond(120, 5.0)), 0.0);
  // Part of a second counts as a whole one, so 0.2 reads as 1 s and only a true zero reads as 0 s.
  // From an hour on the seconds are dropped: 3725 s is 1 h 2 min 5 s and shows as "1 h 02 min".
  const struct {
    double seconds;
    const char* text;
  } durations[] = {{0, "0 s"},          {0.2, "1 s"},        {59, "59 s"},
                   {60, "1 min 00 s"},  {125, "2 min 05 s"}, {3600, "1 h 00 min"},
                   {3725, "1 h 02 min"}};
  for (const auto& d : durations) EXPECT_EQ(DurationText(d.seconds), d.text) << d.seconds;
  // Reading is measured in bytes, with a megabyte of 1,000,000: 16,200,000 in 2 s gives 8.1 MB/s.
  // Writing is measured in nodes.
  EXPECT_EQ(RateText(RunPhase::Reading, RatePerSecond(16'200'000, 2.0)), "8.1 MB/s");
  EXPECT_EQ(RateText(RunPhase::Writing, RatePerSecond(2468, 2.0)), "1234 nodes/s");
  // A tenth of a second is too short for a rate, so RatePerSecond gives 0 and the text is empty
  // instead of "0.0 MB/s".
  EXPECT_EQ(RateText(RunPhase::Reading, RatePerSecond(100, 0.1)), "");
}

// The progress line keeps within the terminal's width, leaving out the time left, then the rate,
// then the amounts; a terminal too narrow for the bar and its share gets no line.
TEST(ProgressLine, FitsTheTerminalOrIsLeftOut) {
  // Halfway through, 12.1 MB remain at 8.1 MB/s, which is about 1.49 s and is rounded up to the "2
  // s left" expected below.
  const ProgressValues reading{RunPhase::Reading, 12'100'000, 24'200'000, 50,
                               12'100'000,        8'100'000.0};
  // The bar has 16 cells, so 50 % fills eight. The number is padded to three places, which keeps
  // the line's length the same up to 100%. Each string below extends the one before it, in the
  // reverse of the order in which parts are dropped.
  const std::string bar = "Reading [########        ]  50%";
  const std::string amounts = bar + "  12.1 of 24.2 MB";
  const std::string rate = amounts + "  8.1 MB/s";
  const std::string full = rate + "  2 s left";
  const struct {
    int columns;
    std::string shown;
  } cases[] = {
      {0, full},  // not known: as on 80 columns
      {200, full},
      {static_cast<int>(full.size()) + 1, full},
      {static_cast<int>(full.size()), rate},  // the last column stays free
      {static_cast<int>(rate.size()) + 1, rate},
      {static_cast<int>(amounts.size()) + 1, amounts},
      {static_cast<int>(amounts.size()), bar},
      {cli::kNarrowestBar, bar},
      {cli::kNarrowestBar - 1, ""},
      {20, ""},
  };
  // The widths in the table come from the strings' own sizes, so each pair of cases sits right at
  // the limit where one more part fits or falls away.
  for (const auto& c : cases)
    EXPECT_EQ(cli::ProgressLineText(reading, c.columns), c.shown) << c.columns;
  // The finished state keeps the label of the writing phase and is where the line reaches 100%.
  const ProgressValues done{RunPhase::Done, 10, 10, 100, 0, 5.0};
  EXPECT_EQ(cli::ProgressLineText(done, 40), "Writing [################] 100%");
}

// A lossless run's summary is one sentence and does not mention the import log, although its path
// is set here. A loss adds the counts and the log's path.
TEST(RunSummary, SaysWhatWasExportedAndWhatWasLostWithTheImportLog) {
  RunTotals t;
  t.clipsExported = 8;
  t.collectionsExported = 3;
  t.exportFile = "/tmp/out.xml";
  t.importLog = "/home/me/.local/state/qb5to7/importlog.txt";
  EXPECT_FALSE(SomethingLost(t));
  EXPECT_EQ(SummaryText(t), "Exported 8 clips in 3 collections to \"/tmp/out.xml\".");

  // Each count has its own singular and plural, down to "its clip" against "their clips". Counts
  // of zero are left out, and the rest are joined by commas in a fixed order: clips, items,
  // collection files.
  const struct {
    std::int32_t clips, items, files;
    const char* lost;
  } cases[] = {
      {1, 0, 0, "1 clip skipped"},
      {0, 2, 0, "2 items left out of their clips"},
      {0, 0, 1, "1 collection file not read to the end"},
      {0, 1, 0, "1 item left out of its clip"},
      {44, 3, 2,
       "44 clips skipped, 3 items left out of their clips, 2 collection files not read to the end"},
  };
  for (const auto& c : cases) {
    // Each case starts from a copy of the lossless totals, so no count carries over from the case
    // before.
    RunTotals lossy = t;
    lossy.clipsSkipped = c.clips;
    lossy.itemsSkipped = c.items;
    lossy.collectionFilesUnread = c.files;
    EXPECT_TRUE(SomethingLost(lossy));
    EXPECT_EQ(SummaryText(lossy),
              std::string("Exported 8 clips in 3 collections to \"/tmp/out.xml\".  Lost: ") +
                  c.lost + ".  The import log \"" + t.importLog + "\" tells why.");
  }
  // Clips and collections take their singular forms independently of the losses.
  RunTotals one;
  one.clipsExported = 1;
  one.collectionsExported = 1;
  one.exportFile = "x.xml";
  EXPECT_EQ(SummaryText(one), "Exported 1 clip in 1 collection to \"x.xml\".");
}

// The report keeps its first entries and counts the rest; the command line shows ten and how
// many more, the file every entry kept and how many were only counted.
TEST(LossReport, KeepsTheFirstEntriesCountsTheRestAndShowsTenThenHowManyMore) {
  LossReport report;
  // The losses reported after this call belong to this collection. The folder is given with its
  // trailing slash, and the lines show it without.
  report.BeginCollection("Work/Mail/", "Mail");
  // The cause's flag decides whether the file name is put before the text. Here the text already
  // names the file, so the flag is false; for D5.DAT it is true, and the line reads "D5.DAT ends
  // 300 bytes early".
  report.ClipLost("Clip 0", LossCause{"I401.bmp", "its image file I401.bmp is missing", false});
  report.ItemLost("Clip 1", "CF_TEXT", LossCause{"D5.DAT", "ends 300 bytes early", true});
  report.CollectionFileLost("_COLL.QB4", "the collection file ends after 1 of 3 clips");
  EXPECT_EQ(LossLine(report.Entries()[0]),
            "Collection \"Mail\" (Work/Mail), clip \"Clip 0\" skipped: its image file I401.bmp is "
            "missing.");
  EXPECT_EQ(
      LossLine(report.Entries()[1]),
      "Collection \"Mail\" (Work/Mail), clip \"Clip 1\", its \"CF_TEXT\" item: D5.DAT ends 300 "
      "bytes early.");
  // This text does not name the file that was lost, so the line adds the name in parentheses at
  // the end.
  EXPECT_EQ(
      LossLine(report.Entries()[2]),
      "Collection \"Mail\" (Work/Mail), its collection file: the collection file ends after 1 "
      "of 3 clips (_COLL.QB4).");
  // Three entries are below the limit, so no line about further ones is added.
  EXPECT_EQ(LossLinesShown(report, kLossLinesShown).size(), 3u);

  // The loop starts at the three entries already held and brings the losses to five more than the
  // report keeps.
  for (std::size_t i = report.Entries().size(); i < LossReport::kMaxEntries + 5; ++i)
    report.ClipLost("Clip " + std::to_string(i),
                    LossCause{"", "its items could not be read", false});
  EXPECT_EQ(report.Entries().size(), LossReport::kMaxEntries);
  EXPECT_EQ(report.Dropped(), 5);
  // The last entry kept is the one that filled the report; later losses do not push out earlier
  // ones.
  EXPECT_EQ(report.Entries().back().clip, "Clip " + std::to_string(LossReport::kMaxEntries - 1));
  const auto shown = LossLinesShown(report, kLossLinesShown);
  ASSERT_EQ(shown.size(), kLossLinesShown + 1);
  // This count covers everything not shown, whether kept or merely counted: all the losses less
  // the ten lines before it.
  EXPECT_EQ(shown.back(), "... and " + std::to_string(LossReport::kMaxEntries + 5 - 10) + " more");
  const std::string text = LossReportText(report);
  // The sought line is 61 characters long with its line break, so finding it at size minus 61
  // proves that it ends the text.
  EXPECT_EQ(text.rfind("... and 5 more, not kept; the import log names each of them.\n"),
            text.size() - 61);
}

// A written export gives 0 or 3 depending on whether anything was lost, which is why the totals
// are passed as well. Cancelling has its own status, 1, and the runs that could not start or write
// their output share 2.
TEST(ExitStatus, OfEachWayARunEnds) {
  RunTotals clean;
  RunTotals lossy;
  lossy.itemsSkipped = 1;
  const struct {
    RunOutcome outcome;
    const RunTotals* totals;
    int status;
  } cases[] = {
      {RunOutcome::Written, &clean, 0},       {RunOutcome::Written, &lossy, 3},
      {RunOutcome::Cancelled, &clean, 1},     {RunOutcome::ExportFolderMissing, &clean, 2},
      {RunOutcome::OutputRefused, &clean, 2}, {RunOutcome::DataDirMissing, &clean, 2},
      {RunOutcome::NoCollections, &clean, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExitStatusOf(c.outcome, *c.totals), c.status) << static_cast<int>(c.outcome);
  }
}

// A line is judged by its form alone, so the leading spaces of "  Loaded" matter as little as the
// bracketed names do. Lines about single files, saving and progress stay out of the overview.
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
  // A carriage return and line feed together become one space, and so does either of them alone.
  EXPECT_EQ(OneLine("Collection [Two\r\nlines\rand\nmore] has 1 clips"),
            "Collection [Two lines and more] has 1 clips");
  // Two pairs give two spaces: neighbouring breaks are not merged, and the ends are not trimmed.
  EXPECT_EQ(OneLine("\r\n\r\n"), "  ");
  EXPECT_EQ(OneLine("plain"), "plain");
}

// The suffix goes before the extension and counts from 2, and the search goes on until neither a
// file nor a folder has the name.
TEST(DefaultExportName, AnExistingNameGetsTheNextFreeSuffix) {
  TempDir dir;
  const std::string name = dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405.XML";
  EXPECT_EQ(FreeExportName(name), name);
  fixtures::WriteFileText(name, "first");
  EXPECT_EQ(FreeExportName(name), dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405_2.XML");
  fixtures::WriteFileText(dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405_2.XML", "second");
  std::filesystem::create_directories(
      dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405_3.XML");  // a folder counts too
  EXPECT_EQ(FreeExportName(name), dir / "Quillbox_5-7-Convert_PC_2026-12-22_1405_4.XML");
  std::filesystem::create_directories(dir / "a.b");
  fixtures::WriteFileText(dir / "a.b/noext", "x");
  EXPECT_EQ(FreeExportName(dir / "a.b/noext"),
            dir / "a.b/noext_2");  // a dot in a folder is no extension
}

// Both conditions must hold for the program's folder to be chosen; any other combination falls
// back to the state folder.
TEST(ImportLogPlace, BesideTheProgramOnlyWhereTheSystemKeepsFilesThereAndItCanBeWritten) {
  const std::string sep(1, platform::kPathSeparator);
  const struct {
    bool beside, writable;
    const char* folder;
  } cases[] = {{true, true, "prog"},
               {true, false, "state"},
               {false, true, "state"},
               {false, false, "state"}};
  for (const auto& c : cases) {
    // The program's folder is passed without a trailing separator and the state folder with one,
    // yet either result must end in exactly one, because the file name is appended directly.
    EXPECT_EQ(ImportLogFolder(c.beside, "prog", c.writable, "state" + sep), c.folder + sep);
  }
  // On this system: Windows keeps it beside the program; elsewhere never, even when it could.
  const std::string place = ImportLogPlace();
  EXPECT_EQ(platform::FileNameOf(place), "importlog.txt");
  if (!platform::kFilesBesideProgram) {
    // FolderOf gives the folder without its trailing separator, so it is added back before
    // comparing with the state folder, which has one.
    EXPECT_EQ(platform::FolderOf(place) + sep, platform::UserStateDir());
  }
}

}  // namespace
}  // namespace qb

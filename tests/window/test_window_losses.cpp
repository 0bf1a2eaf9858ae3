// The window's side of what a run lost and of the check of its export: lost-clips.txt beside the
// import log as the command line keeps it, What was lost and its dialog, the folder it opens, and
// the "check the export after writing" option, remembered and carried out like --verify.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "fixtures/v5_writer.h"
#include "platform/fs.h"
#include "window/fake_view.h"
#include "window/window_fixture.h"
#include "window/window_model.h"
#include "window/window_texts.h"

namespace qb::window {
namespace {

using fixtures::ReadAll;
using testing::kSep;
using testing::Notes;
using testing::Window;

// A third collection whose first clip loses an item (its image file is missing) and whose
// second clip is lost whole.
void AddLossyCollection(Window& w) {
  fixtures::CollSpec lossy = Notes(2);
  lossy.title = "Lossy";
  fixtures::ItemSpec missingImage;
  missingImage.storageType = 1;
  lossy.clips[0].items.push_back(missingImage);
  lossy.clips[1].items = {missingImage};
  fixtures::WriteCollection(w.store + "/lossy/", lossy);
}

std::string ReportPath(const Window& w) { return w.LossReportFile(); }

TEST(WindowLosses, ARunThatLostKeepsTheReportBesideTheLogAndShowsItOnRequest) {
  Window w;
  AddLossyCollection(w);
  WindowModel& m = w.StartReady(w.ExportFile());
  EXPECT_FALSE(w.view.visible.at(Button::WhatWasLost));  // before any run
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  // The file the command line writes, in the same place, naming the clips by their titles.
  const std::string report = ReadAll(ReportPath(w));
  EXPECT_EQ(report.rfind("What was lost, 2 entries", 0), 0u) << report;
  EXPECT_NE(report.find("Collection \"Lossy\""), std::string::npos) << report;
  EXPECT_NE(report.find("clip \"Note 2\""), std::string::npos) << report;
  EXPECT_EQ(w.view.log.back(),
            "Exported 6 clips in 3 collections to \"" + w.ExportFile() +
                "\".  Lost: 1 clip skipped, 1 item left out of its clip.  The import log \"" +
                w.home / "importlog.txt" + "\" tells why.  \"" + ReportPath(w) +
                "\" names each loss.");
  EXPECT_TRUE(w.view.visible.at(Button::WhatWasLost));
  EXPECT_TRUE(w.view.enabled.at(Button::WhatWasLost));
  EXPECT_TRUE(w.view.warnings.empty());
  // Nothing is written into the store.
  EXPECT_FALSE(platform::FileExists(w.store + "/lossy/lost-clips.txt"));

  // The dialog shows the whole report; its Open Folder opens the folder of the report and the
  // log, the report selected; a folder no file manager opens is told with its name.
  w.view.inLossReport = [&m] { m.OpenLossReportFolder(); };
  m.ShowLossReport();
  ASSERT_EQ(w.view.lossReports.size(), 1u);
  EXPECT_EQ(w.view.lossReports[0].intro,
            std::string(kLossReportIntro) + "\"" + ReportPath(w) + "\":");
  EXPECT_EQ(w.view.lossReports[0].report, report);
  EXPECT_EQ(w.view.openedFolders, std::vector<std::string>{w.LogFolder()});
  EXPECT_EQ(w.view.selectedFiles, std::vector<std::string>{ReportPath(w)});
  w.view.folderOpens = false;
  m.ShowLossReport();
  EXPECT_EQ(w.view.warnings, std::vector<std::string>{std::string(kCannotOpenReportFolder) + "\"" +
                                                      w.LogFolder() + "\"."});
}

TEST(WindowLosses, TheButtonGoesAsTheNextRunStartsAndARunWithoutLossesRemovesTheReport) {
  Window w;
  AddLossyCollection(w);
  WindowModel& m = w.StartReady(w.ExportFile());
  m.Go();
  ASSERT_TRUE(w.view.visible.at(Button::WhatWasLost));
  std::filesystem::remove_all(w.store + "/lossy");
  bool shownDuringRun = true;
  w.view.onEvents = [&] { shownDuringRun = w.view.visible.at(Button::WhatWasLost); };
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  EXPECT_FALSE(shownDuringRun);
  EXPECT_FALSE(w.view.visible.at(Button::WhatWasLost));
  EXPECT_FALSE(platform::FileExists(ReportPath(w)));  // it would tell of the earlier run
  EXPECT_TRUE(m.LossReport().empty());
  m.ShowLossReport();
  EXPECT_TRUE(w.view.lossReports.empty());
}

// A report that cannot be written is told; What was lost still shows it, and says it is not in
// the file.
TEST(WindowLosses, AReportThatCannotBeWrittenIsToldAndStillShown) {
  Window w;
  AddLossyCollection(w);
  // Where the report is written first, a folder that cannot be removed is in the way.
  platform::MakeDirectories(w.home / ".lost-clips.txt.new/in-the-way");
  WindowModel& m = w.StartReady(w.ExportFile());
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  ASSERT_EQ(w.view.warnings.size(), 1u);
  EXPECT_EQ(w.view.warnings[0].rfind(
                std::string(kCannotWriteLossReport) + "\"" + ReportPath(w) + "\": ", 0),
            0u)
      << w.view.warnings[0];
  EXPECT_EQ(w.view.log.back().find("names each loss"), std::string::npos);
  m.ShowLossReport();
  ASSERT_EQ(w.view.lossReports.size(), 1u);
  EXPECT_EQ(w.view.lossReports[0].intro, kLossReportNotWritten);
  EXPECT_EQ(w.view.lossReports[0].report.rfind("What was lost, 2 entries", 0), 0u);
}

TEST(WindowCheckExport, OffByDefaultRememberedWhenChangedAndReadAtStartUp) {
  Window w;
  std::vector<bool> kept;
  bool saved = false;
  w.services.readCheckExport = [&saved] { return saved; };
  w.services.rememberCheckExport = [&](bool on) {
    kept.push_back(on);
    saved = on;
    return true;
  };
  WindowModel& m = w.Start();
  EXPECT_FALSE(w.view.checkExport);
  EXPECT_FALSE(m.CheckExport());
  m.SetCheckExport(true);
  EXPECT_EQ(kept, std::vector<bool>{true});
  Window again;  // the next start-up reads what was kept
  again.services.readCheckExport = [&saved] { return saved; };
  again.Start();
  EXPECT_TRUE(again.view.checkExport);
  EXPECT_TRUE(again.model->CheckExport());
}

struct CheckCase {
  const char* name;
  bool on;
  bool tamper;  // the file is changed after it was written, before it is read back
};

class WindowCheckExportRun : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WindowCheckExportRun, TellsTheVerifiedLineOrWhatDiffersAsAWarning) {
  const CheckCase& c = GetParam();
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  m.SetCheckExport(c.on);
  w.view.onLine = [&](const std::string& line) {
    if (!c.tamper || line.rfind("Exported ", 0) != 0) return;
    std::string xml = ReadAll(w.ExportFile());
    // The first character of the first item's data, in base64, another one.
    const std::size_t data = xml.find("<DATA");
    ASSERT_NE(data, std::string::npos);
    const std::size_t at = xml.find('>', data) + 1;
    xml[at] = xml[at] == 'A' ? 'B' : 'A';
    fixtures::WriteFileText(w.ExportFile(), xml);
  };
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  const std::string summary = "Exported 5 clips in 2 collections to \"" + w.ExportFile() + "\".";
  if (!c.on) {
    EXPECT_EQ(w.view.log.back(), summary);
    EXPECT_TRUE(w.view.warnings.empty());
    return;
  }
  const auto at = std::find(w.view.log.begin(), w.view.log.end(), summary);
  ASSERT_NE(at, w.view.log.end());
  const std::vector<std::string> after(at + 1, w.view.log.end());
  if (!c.tamper) {
    EXPECT_EQ(after,
              std::vector<std::string>{"Verified: 2 collections, 5 clips, 5 items, 0 images"});
    EXPECT_TRUE(w.view.warnings.empty());
    return;
  }
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[0], "The export does not hold what was written:");
  ASSERT_EQ(w.view.warnings.size(), 1u);
  EXPECT_EQ(w.view.warnings[0].rfind("The export does not hold what was written:\n  ", 0), 0u);
  EXPECT_EQ(after[1],
            "  clip 1 of 5 (\"Note 1\", collection \"Notes\"): its text in the export differs "
            "from what was written");
  EXPECT_EQ(w.view.warnings[0], after[0] + "\n" + after[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowCheckExportRun,
                         ::testing::Values(CheckCase{"off", false, false},
                                           CheckCase{"on", true, false},
                                           CheckCase{"on_changed_file", true, true}),
                         [](const ::testing::TestParamInfo<CheckCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace qb::window

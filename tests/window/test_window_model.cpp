// The window's behaviour without a toolkit: start-up defaults, the commands, which buttons are
// enabled or shown when, the questions before a run is given up, the run's end states, what is
// remembered, and the input throttle while the store is read.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "common/clock.h"
#include "common/guid.h"
#include "fixtures/temp_dir.h"
#include "fixtures/v5_writer.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/system.h"
#include "run/run_messages.h"
#include "run/store_suggestion.h"
#include "window/fake_view.h"
#include "window/window_model.h"
#include "window/window_texts.h"

namespace qb::window {
namespace {

using namespace std::chrono_literals;
using fixtures::ReadAll;
using testing::FakeView;

constexpr char kSep = platform::kPathSeparator;
const std::string kDefaultName = "Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML";

fixtures::CollSpec Notes(int clips) {
  fixtures::CollSpec coll;
  coll.title = "Notes";
  for (int i = 1; i <= clips; ++i) {
    fixtures::ClipSpec clip;
    clip.itemNumber = i;
    clip.title = "Note " + std::to_string(i);
    clip.items.push_back({});
    clip.items[0].payload = "text of note " + std::to_string(i);
    coll.clips.push_back(clip);
  }
  return coll;
}

// A home of the test's own with a Documents folder, a store, and a model over the fake view.
struct Window {
  fixtures::TempDir home;
  FixedClock clock{CivilTime{2007, 3, 3, 14, 5, 0, 0}, TimeZoneBias{-60, 0, -60, TimeZoneBias::State::Standard}};
  SequenceGuidSource guids{1};
  platform::AnsiCodePage codePage{"WINDOWS-1252"};
  platform::ClipboardFormats formats;
  std::string documents = home / "Documents";
  std::string store = home / "store";
  std::string oldSetting;                  // the old program's saved data directory
  platform::RememberedFolders remembered;  // what our settings hold
  std::vector<platform::RememberedFolders> kept;
  std::chrono::milliseconds now{5000};
  ModelServices services{clock,
                         guids,
                         codePage,
                         formats,
                         home / "importlog.txt",
                         [this] { return oldSetting; },
                         [this] { return documents; },
                         "OFFICE",
                         "",
                         [this] { return remembered; },
                         [this](const platform::RememberedFolders& f) {
                           kept.push_back(f);
                           return true;
                         },
                         [this] { return now; }};
  FakeView view;
  std::unique_ptr<WindowModel> model;

  Window() {
    platform::MakeDirectories(documents);
    fixtures::WriteCollection(store + "/short-term/", Notes(3));
    fixtures::WriteCollection(store + "/long-term/", Notes(2));
  }

  WindowModel& Start() {
    model = std::make_unique<WindowModel>(view, services);
    view.model = model.get();
    model->StartUp();
    return *model;
  }

  // Starts with the store chosen in the picker and the export file in the save dialog.
  WindowModel& StartReady(const std::string& exportFile) {
    WindowModel& m = Start();
    view.answerFolder = [this] { return std::optional<std::string>(store); };
    m.BrowseDataDirectory();
    view.answerSave = [exportFile](const SaveFileRequest&) { return std::optional<std::string>(exportFile); };
    m.BrowseExportFile();
    return m;
  }
  std::string ExportFile() const { return documents + kSep + "Export.XML"; }
};

TEST(WindowStartUp, ShowsTheFirstStates) {
  Window w;
  w.Start();
  std::vector<std::string> help(std::begin(kHelpParagraphs), std::end(kHelpParagraphs));
  EXPECT_EQ(w.view.log, help);
  EXPECT_EQ(w.view.progress, 0);
  EXPECT_GE(w.view.repaints, 1);
  for (const Button b : {Button::BrowseDataDir, Button::BrowseExport, Button::Go, Button::Cancel, Button::About}) {
    EXPECT_TRUE(w.view.enabled.at(b));
  }
  EXPECT_FALSE(w.view.enabled.at(Button::Done));
  EXPECT_FALSE(w.view.visible.at(Button::OpenExportDir));
  EXPECT_FALSE(w.model->RunInProgress());
#ifndef _WIN32
  // The five clipboard names were registered first, in their order (the numbers are our table's;
  // on Windows the system's, which other programs share).
  EXPECT_EQ(w.formats.Register("Rich Text Format"), 0xC000u);
  EXPECT_EQ(w.formats.Register("Quillbox Ping"), 0xC004u);
  EXPECT_EQ(w.formats.Register("A Later Name"), 0xC005u);
#endif
  const std::string log = ReadAll(w.home / "importlog.txt");
  EXPECT_NE(log.find(",  4,  TfrmMain.FormCreate,Starting Up \r\n"), std::string::npos) << log;
  EXPECT_TRUE(w.view.messages.empty());
}

TEST(WindowStartUp, ALogThatCannotBeOpenedIsToldAndStartUpGoesOn) {
  Window w;
  w.services.logFileName = w.home / "no/such/folder/importlog.txt";
  w.Start();
  EXPECT_EQ(w.view.messages, std::vector<std::string>{"Cannot open log file"});
  EXPECT_EQ(w.view.exportBox, w.documents + kSep + kDefaultName);
}

struct DataDirCase {
  const char* name;
  const char* argument;    // "" for none; "@" stands for the home folder
  const char* remembered;  // our settings' data directory
  const char* oldSetting;  // the old program's
  std::vector<const char*> folders;
  const char* dataDirectory;
  const char* shown;
};

class WindowStartUpDataDirectory : public ::testing::TestWithParam<DataDirCase> {};

std::string At(const fixtures::TempDir& home, const char* text) {
  std::string s = text;
  if (!s.empty() && s[0] == '@') s = home.Dir() + s.substr(1);
  return s;
}

TEST_P(WindowStartUpDataDirectory, ComesFromTheArgumentTheRememberedFolderOrTheOldSetting) {
  const DataDirCase& c = GetParam();
  Window w;
  for (const char* f : c.folders) platform::MakeDirectories(w.home / f);
  w.services.folderArgument = At(w.home, c.argument);
  w.remembered.dataDirectory = At(w.home, c.remembered);
  w.oldSetting = At(w.home, c.oldSetting);
  WindowModel& m = w.Start();
  EXPECT_EQ(m.DataDirectory(), At(w.home, c.dataDirectory));
  EXPECT_EQ(w.view.dataBox, At(w.home, c.shown));
  EXPECT_TRUE(w.view.enabled.at(Button::Go));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowStartUpDataDirectory,
    ::testing::Values(
        DataDirCase{"argument_first", "@given", "@mine/", "@old/", {"given", "mine", "old"}, "@given", "@given"},
        DataDirCase{"missing_argument_still_shown", "@nowhere", "@mine/", "", {"mine"}, "@nowhere", "@nowhere"},
        DataDirCase{"remembered_before_old", "", "@mine/", "@old/", {"mine", "old"}, "@mine/", "@mine/"},
        DataDirCase{"remembered_gone", "", "@gone/", "@old/", {"old"}, "@old/", "@old/"},
        DataDirCase{"old_gone_kept_not_shown", "", "", "@old/", {}, "@old/", ""},
        DataDirCase{"nothing", "", "", "", {}, "", ""}),
    [](const ::testing::TestParamInfo<DataDirCase>& p) { return std::string(p.param.name); });

TEST(WindowStartUp, ExportFileInTheRememberedFolderWhileItExists) {
  Window w;
  w.remembered.exportFolder = w.home / "exports";
  platform::MakeDirectories(w.remembered.exportFolder);
  WindowModel& m = w.Start();
  EXPECT_EQ(m.SaveDialogInitialFolder(), w.remembered.exportFolder);
  EXPECT_EQ(m.ExportFile(), w.remembered.exportFolder + kSep + kDefaultName);
  EXPECT_EQ(w.view.exportBox, m.ExportFile());

  Window gone;
  gone.remembered.exportFolder = gone.home / "exports";
  WindowModel& g = gone.Start();
  EXPECT_EQ(g.SaveDialogInitialFolder(), gone.documents);
  EXPECT_EQ(g.ExportFile(), gone.documents + kSep + kDefaultName);
}

struct BrowseCase {
  const char* name;
  int answer;  // 0 cancel, 1 the folder, 2 the picker fails
  const char* folder;
  const char* expected;  // "" keeps the start folder
};

class WindowBrowseDataDirectory : public ::testing::TestWithParam<BrowseCase> {};

TEST_P(WindowBrowseDataDirectory, AddsOneSeparatorOrKeepsTheFolder) {
  const BrowseCase& c = GetParam();
  Window w;
  w.oldSetting = w.store;
  WindowModel& m = w.Start();
  w.view.answerFolder = [&c]() -> std::optional<std::string> {
    if (c.answer == 2) throw std::runtime_error("the picker failed");
    if (c.answer == 0) return std::nullopt;
    return std::string(c.folder);
  };
  m.BrowseDataDirectory();
  ASSERT_EQ(w.view.folderQuestions.size(), 1u);
  EXPECT_EQ(w.view.folderQuestions[0].first, w.store);
  EXPECT_EQ(w.view.folderQuestions[0].second, kDataDirHeadline);
  const std::string now = *c.expected == '\0' ? w.store : std::string(c.expected);
  EXPECT_EQ(m.DataDirectory(), now);
  EXPECT_EQ(w.view.dataBox, now);
  EXPECT_TRUE(w.view.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBrowseDataDirectory,
    ::testing::Values(BrowseCase{"chosen", 1, "/srv/Data", kSep == '/' ? "/srv/Data/" : "/srv/Data\\"},
                      BrowseCase{"root_gets_a_second", 1, "/", kSep == '/' ? "//" : "/\\"},
                      BrowseCase{"cancelled", 0, "", ""}, BrowseCase{"error_swallowed", 2, "", ""}),
    [](const ::testing::TestParamInfo<BrowseCase>& p) { return std::string(p.param.name); });

TEST(WindowBrowseExportFile, AsksTheSaveDialogAndKeepsTheNameWhenCancelled) {
  Window w;
  WindowModel& m = w.Start();
  const std::string first = m.ExportFile();
  std::optional<std::string> answer = w.home / "Mine.XML";
  w.view.answerSave = [&answer](const SaveFileRequest&) { return answer; };
  m.BrowseExportFile();
  ASSERT_EQ(w.view.saveRequests.size(), 1u);
  const SaveFileRequest& r = w.view.saveRequests[0];
  EXPECT_EQ(r.title, "Quillbox XML Export");
  EXPECT_EQ(r.defaultSuffix, "xml");
  EXPECT_EQ(r.filter, "XML files (*.xml *.XML)");
  EXPECT_EQ(r.initialFolder, w.documents);
  EXPECT_EQ(r.fileName, first);
  EXPECT_EQ(m.ExportFile(), *answer);
  EXPECT_EQ(w.view.exportBox, *answer);

  const std::string chosen = *answer;
  answer = std::nullopt;
  w.view.exportBox.clear();
  m.BrowseExportFile();
  EXPECT_EQ(w.view.saveRequests.back().fileName, chosen);
  EXPECT_EQ(m.ExportFile(), chosen);
  EXPECT_EQ(w.view.exportBox, chosen);  // shown again all the same
}

struct TypedCase {
  const char* typed;
  const char* used;
  bool shownAgain;  // the box is set to what is used
};

class WindowTypedDataDirectory : public ::testing::TestWithParam<TypedCase> {};

TEST_P(WindowTypedDataDirectory, IsUsedCleanedOfQuotesAndLineBreaks) {
  const TypedCase& c = GetParam();
  Window w;
  WindowModel& m = w.Start();
  w.view.dataBox = "(as typed)";
  m.EditDataDirectory(c.typed);
  EXPECT_EQ(m.DataDirectory(), c.used);
  EXPECT_EQ(w.view.dataBox, c.shownAgain ? std::string(c.used) : std::string("(as typed)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowTypedDataDirectory,
                         ::testing::Values(TypedCase{"/srv/clips/", "/srv/clips/", false},
                                           TypedCase{"/srv/my clips ", "/srv/my clips ", false},
                                           TypedCase{"\"C:\\Old Clips\\\"", "C:\\Old Clips\\", true},
                                           TypedCase{"/srv/clips\r\n", "/srv/clips", true},
                                           TypedCase{"\"", "\"", false}, TypedCase{"", "", false}));

TEST(WindowDrop, TheFirstFolderBecomesTheDataDirectory) {
  Window w;
  WindowModel& m = w.Start();
  const std::string file = w.home / "file.txt";
  fixtures::WriteFile(file, std::string("x"));
  EXPECT_FALSE(m.AcceptsDrop({file}));
  EXPECT_FALSE(m.AcceptsDrop({}));
  m.Drop({file});
  EXPECT_EQ(m.DataDirectory(), "");
  EXPECT_EQ(w.view.dataBox, "");

  EXPECT_TRUE(m.AcceptsDrop({file, w.store}));
  m.Drop({file, w.store, w.documents});
  EXPECT_EQ(m.DataDirectory(), w.store + kSep);
  EXPECT_EQ(w.view.dataBox, w.store + kSep);
  m.Drop({w.documents + kSep});  // one separator is enough
  EXPECT_EQ(m.DataDirectory(), w.documents + kSep);
}

TEST(WindowRun, WrittenExportEnablesDoneShowsTheFolderButtonAndIsRemembered) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  bool goEnabledDuringRun = true;
  bool inProgress = false;
  w.view.onEvents = [&] {
    goEnabledDuringRun = w.view.enabled.at(Button::Go);
    inProgress = m.RunInProgress();
  };
  m.Go();
  EXPECT_FALSE(goEnabledDuringRun);
  EXPECT_TRUE(inProgress);
  EXPECT_FALSE(m.RunInProgress());
  EXPECT_TRUE(w.view.enabled.at(Button::Go));
  EXPECT_EQ(m.LastOutcome(), RunOutcome::Written);
  EXPECT_TRUE(w.view.enabled.at(Button::Done));
  EXPECT_TRUE(w.view.visible.at(Button::OpenExportDir));
  EXPECT_EQ(w.view.progress, 0);
  EXPECT_EQ(w.view.log.back(), "Operation Completed");
  EXPECT_NE(ReadAll(w.ExportFile()).find("<Quillbox_XML"), std::string::npos);
  ASSERT_EQ(w.kept.size(), 1u);
  EXPECT_EQ(w.kept[0].dataDirectory, w.store + kSep);
  EXPECT_EQ(w.kept[0].exportFolder, w.documents);
  EXPECT_TRUE(w.view.warnings.empty());
  EXPECT_TRUE(w.view.errors.empty());

  m.OpenExportDirectory();
  EXPECT_EQ(w.view.openedFolders, std::vector<std::string>{w.documents + kSep});
}

TEST(WindowRun, ASecondRunCannotStartInsideTheFirst) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  w.view.onEvents = [&m] { m.Go(); };
  m.Go();
  int completed = 0;
  for (const std::string& line : w.view.log) completed += line == "Operation Completed" ? 1 : 0;
  EXPECT_EQ(completed, 1);
}

TEST(WindowRun, TheRunKeepsThePathsItStartedWith) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  w.view.answerSave = [&w](const SaveFileRequest&) { return std::optional<std::string>(w.home / "Later.XML"); };
  bool browsed = false;
  w.view.onEvents = [&] {
    if (browsed) return;
    browsed = true;
    m.BrowseExportFile();  // chosen while the store is read: for the next run
  };
  m.Go();
  EXPECT_TRUE(std::filesystem::exists(w.ExportFile()));
  EXPECT_FALSE(std::filesystem::exists(w.home / "Later.XML"));
  EXPECT_EQ(m.ExportFile(), w.home / "Later.XML");
}

struct EndCase {
  const char* name;
  bool exportFolderMissing;
  bool dataDirMissing;
  RunOutcome outcome;
  // The warning expected, from the export file and the data directory of the run.
  std::string (*warning)(const std::string& exportFile, const std::string& dataDirectory);
};

std::string ExportFolderWarning(const std::string& exportFile, const std::string&) {
  return ExportFolderMissingMessage(exportFile);
}

std::string DataDirWarning(const std::string&, const std::string& dataDirectory) {
  return DataDirectoryMessage(ChosenDataDirectory(dataDirectory), SuggestDataDirectory(dataDirectory));
}

class WindowRunChecks : public ::testing::TestWithParam<EndCase> {};

TEST_P(WindowRunChecks, AWarningAndNothingElse) {
  const EndCase& c = GetParam();
  Window w;
  WindowModel& m = w.Start();
  if (!c.dataDirMissing) {
    w.view.answerFolder = [&w] { return std::optional<std::string>(w.store); };
    m.BrowseDataDirectory();
  }
  const std::string exportFile = c.exportFolderMissing ? w.home / "gone/Export.XML" : w.ExportFile();
  w.view.answerSave = [exportFile](const SaveFileRequest&) { return std::optional<std::string>(exportFile); };
  m.BrowseExportFile();
  m.Go();
  EXPECT_EQ(m.LastOutcome(), c.outcome);
  EXPECT_EQ(w.view.warnings, std::vector<std::string>{c.warning(exportFile, m.DataDirectory())});
  EXPECT_FALSE(w.view.enabled.at(Button::Done));
  EXPECT_FALSE(w.view.visible.at(Button::OpenExportDir));
  EXPECT_TRUE(w.view.enabled.at(Button::Go));
  EXPECT_TRUE(w.kept.empty());
  EXPECT_FALSE(std::filesystem::exists(exportFile));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRunChecks,
    ::testing::Values(EndCase{"export_folder_missing", true, false, RunOutcome::ExportFolderMissing,
                              &ExportFolderWarning},
                      EndCase{"data_directory_missing", false, true, RunOutcome::DataDirMissing,
                              &DataDirWarning}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST(WindowRun, AnErrorThatEscapesTheRunIsShownAndTheWindowGoesOn) {
  Window w;
  WindowModel& m = w.StartReady(w.documents + kSep + std::string(300, 'x') + ".XML");  // too long to create
  m.Go();
  ASSERT_EQ(w.view.errors.size(), 1u);
  EXPECT_FALSE(w.view.errors[0].empty());
  EXPECT_EQ(m.LastOutcome(), std::nullopt);
  EXPECT_TRUE(w.view.enabled.at(Button::Go));
  EXPECT_FALSE(m.RunInProgress());
  EXPECT_TRUE(w.kept.empty());
  EXPECT_FALSE(w.view.closed);
}

TEST(WindowLeave, WithoutARunNothingIsAsked) {
  Window cancel;
  cancel.Start().Cancel();
  EXPECT_TRUE(cancel.view.closed);
  EXPECT_TRUE(cancel.model->State().cancelled);
  EXPECT_TRUE(cancel.view.questions.empty());

  Window done;
  done.Start().Done();
  EXPECT_TRUE(done.view.closed);
  EXPECT_FALSE(done.model->State().cancelled);
  EXPECT_TRUE(done.view.questions.empty());

  Window box;
  EXPECT_TRUE(box.Start().CloseRequested());
  EXPECT_TRUE(box.view.questions.empty());
}

struct StopCase {
  const char* name;
  int how;  // 0 Cancel (or Escape), 1 Done, 2 the close box
  bool yes;
};

class WindowStopWhileReading : public ::testing::TestWithParam<StopCase> {};

// While the store is read, leaving asks once; Yes cancels the run (no file, its finishing lines
// still come) and closes the window, No lets the run write its file.
TEST_P(WindowStopWhileReading, AsksFirst) {
  const StopCase& c = GetParam();
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  w.view.answer = [&c](const std::string&) { return c.yes; };
  bool asked = false;
  w.view.onEvents = [&] {
    if (asked) return;
    asked = true;
    if (c.how == 0) m.Cancel();
    if (c.how == 1) m.Done();
    if (c.how == 2) w.view.Close();  // the toolkit asks the model first
  };
  m.Go();
  EXPECT_EQ(w.view.questions, std::vector<std::string>{kStopRunQuestion});
  EXPECT_EQ(w.view.closed, c.yes);
  EXPECT_EQ(m.State().cancelled, c.yes);
  EXPECT_EQ(m.LastOutcome(), c.yes ? RunOutcome::Cancelled : RunOutcome::Written);
  EXPECT_EQ(std::filesystem::exists(w.ExportFile()), !c.yes);
  EXPECT_EQ(w.view.log.back(), "Operation Completed");
  EXPECT_TRUE(w.view.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowStopWhileReading,
                         ::testing::Values(StopCase{"cancel_yes", 0, true}, StopCase{"cancel_no", 0, false},
                                           StopCase{"done_yes", 1, true}, StopCase{"done_no", 1, false},
                                           StopCase{"close_box_yes", 2, true}, StopCase{"close_box_no", 2, false}),
                         [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

// Once the file is being written, Yes ends the save before the file is put in place: nothing is
// written, nothing finished, no error shown.
TEST(WindowStopWhileSaving, EndsTheSaveAndWritesNothing) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  w.view.answer = [](const std::string&) { return true; };
  w.view.onEvents = [&] {
    if (m.State().progressCount > 0 && w.view.questions.empty()) m.Cancel();
  };
  m.Go();
  EXPECT_EQ(w.view.questions.size(), 1u);
  EXPECT_TRUE(w.view.closed);
  EXPECT_FALSE(std::filesystem::exists(w.ExportFile()));
  EXPECT_EQ(m.LastOutcome(), std::nullopt);
  EXPECT_TRUE(w.view.errors.empty());
  EXPECT_NE(w.view.log.back(), "Operation Completed");
  EXPECT_FALSE(w.view.enabled.at(Button::Done));
  EXPECT_TRUE(w.kept.empty());
  EXPECT_FALSE(m.RunInProgress());
}

TEST(WindowStopWhileSaving, DeclinedTheSaveFinishes) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  w.view.onEvents = [&] {
    if (m.State().progressCount > 0 && w.view.questions.empty()) m.Cancel();
  };
  m.Go();
  EXPECT_EQ(w.view.questions.size(), 1u);
  EXPECT_FALSE(w.view.closed);
  EXPECT_TRUE(std::filesystem::exists(w.ExportFile()));
  EXPECT_EQ(m.LastOutcome(), RunOutcome::Written);
}

TEST(WindowShellThrottle, LetsEventsThroughAtMostEvery100ms) {
  Window w;
  WindowModel& m = w.Start();
  WindowShell& shell = m.Shell();
  const int before = w.view.eventRounds;
  shell.BeginRun();
  shell.WalkProgress({});
  EXPECT_EQ(w.view.eventRounds, before + 1);  // the first call of a run lets events through
  w.now += 99ms;
  shell.WalkProgress({});
  shell.AppendLine("a line");
  shell.ReplaceLastLine("a line again");
  EXPECT_EQ(w.view.eventRounds, before + 1);  // too soon
  w.now += 1ms;
  shell.AppendLine("another line");
  EXPECT_EQ(w.view.eventRounds, before + 2);
  w.now += 50ms;
  shell.ProcessPendingEvents();  // asked for by the run: always, and the wait starts again
  EXPECT_EQ(w.view.eventRounds, before + 3);
  w.now += 99ms;
  shell.WalkProgress({});
  EXPECT_EQ(w.view.eventRounds, before + 3);
  shell.BeginRun();  // a new run lets the first through at once
  shell.WalkProgress({});
  EXPECT_EQ(w.view.eventRounds, before + 4);
  EXPECT_EQ(w.view.log.back(), "another line");
  EXPECT_EQ(w.view.log[w.view.log.size() - 2], "a line again");
}

TEST(WindowShellProgress, KeepsTheBarWithinItsRange) {
  Window w;
  WindowShell& shell = w.Start().Shell();
  for (const auto& [set, shown] : std::vector<std::pair<int, int>>{{250, 100}, {100, 100}, {37, 37}, {0, 0}, {-3, 0}}) {
    shell.SetProgress(set);
    EXPECT_EQ(shell.Progress(), shown) << set;
    EXPECT_EQ(w.view.progress, shown) << set;
  }
}

TEST(WindowAbout, IsShownByTheView) {
  Window w;
  w.Start().ShowAbout();
  EXPECT_EQ(w.view.aboutShown, 1);
}

}  // namespace
}  // namespace qb::window

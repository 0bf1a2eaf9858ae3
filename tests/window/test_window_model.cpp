// The window's behaviour without a toolkit: start-up defaults, the commands, which buttons are
// enabled or shown when, the questions before a run is given up, the run's end states, what is
// remembered, and the input throttle while the store is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/clock.h"
#include "common/guid.h"
#include "fixtures/temp_dir.h"
#include "fixtures/v5_writer.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/system.h"
#include "window/fake_view.h"
#include "window/window_fixture.h"
#include "window/window_model.h"
#include "window/window_texts.h"

namespace qb::window {
namespace {

using namespace std::chrono_literals;
using fixtures::ReadAll;
using testing::FakeView;
using testing::kDefaultName;
using testing::kSep;
using testing::Notes;
using testing::Window;

// "@" stands for the home folder (with its separator), "|" for the system's separator.
std::string Paths(const fixtures::TempDir& home, const std::string& text) {
  // Built character by character, so that a mark can stand anywhere in the text and more than
  // once. With a home of "/tmp/h/" and a slash as separator, "@outer|Data" becomes
  // "/tmp/h/outer/Data".
  std::string s;
  for (const char c : text) {
    if (c == '@') {
      s += home.Dir();
    } else if (c == '|') {
      s += kSep;
    } else {
      s += c;
    }
  }
  return s;
}

TEST(WindowStartUp, ShowsTheFirstStates) {
  Window w;
  w.Start();
  // The expected log is put together in display order and compared as a whole: the help
  // paragraphs, the line naming the import log, then one empty line. An additional start-up line
  // or a changed order fails the comparison.
  std::vector<std::string> firstLines(std::begin(kHelpParagraphs), std::end(kHelpParagraphs));
  firstLines.push_back("Each run's details go into the import log \"" + w.home / "importlog.txt" +
                       "\".");
  firstLines.emplace_back();
  EXPECT_EQ(w.view.log, firstLines);
  EXPECT_EQ(w.view.progress, 0);
  // A lower bound on purpose: the test asks that the first state was painted, not how many
  // repaints it took.
  EXPECT_GE(w.view.repaints, 1);
  for (const Button b :
       {Button::BrowseDataDir, Button::BrowseExport, Button::Go, Button::Cancel, Button::About}) {
    EXPECT_TRUE(w.view.enabled.at(b));
  }
  EXPECT_FALSE(w.view.enabled.at(Button::Done));
  EXPECT_FALSE(w.view.visible.at(Button::OpenExportDir));
  EXPECT_FALSE(w.model->RunInProgress());
#ifndef _WIN32
  // The five clipboard names were registered first, in their order (the numbers are our table's;
  // on Windows the system's, which other programs share).
  EXPECT_EQ(w.formats.Register("Rich Text Format"), 0xC000u);
  // Registering a known name gives back its number, so these calls can look at the order without
  // changing it. Five names from 0xC000 on end at 0xC004, and the first new name gets 0xC005.
  EXPECT_EQ(w.formats.Register("Quillbox Ping"), 0xC004u);
  EXPECT_EQ(w.formats.Register("A Later Name"), 0xC005u);
#endif
  const std::string log = ReadAll(w.home / "importlog.txt");
  // The entry is searched for within the log, so what stands before it on its line is not
  // compared. Its two-character line end is part of what is looked for.
  EXPECT_NE(log.find(",  4,  TfrmMain.FormCreate,Starting Up \r\n"), std::string::npos) << log;
  EXPECT_TRUE(w.view.messages.empty());
}

TEST(WindowStartUp, ALogThatCannotBeOpenedIsToldAndStartUpGoesOn) {
  Window w;
  // The folders above the file do not exist, so opening the log fails. The name must be set before
  // Start, which is when the log is opened.
  w.services.logFileName = w.home / "no/such/folder/importlog.txt";
  w.Start();
  EXPECT_EQ(w.view.messages, std::vector<std::string>{"Cannot open log file"});
  EXPECT_EQ(w.view.exportBox, w.documents + kSep + kDefaultName);
  ASSERT_GE(w.view.log.size(), 2u);
  // The notice stands last but one, where an ordinary start has the line that names the import
  // log.
  EXPECT_EQ(w.view.log[w.view.log.size() - 2], "The import log \"" + w.services.logFileName +
                                                   "\" cannot be written; runs go on without it.");
}

// The last two fields are separate because the model can hold a directory that the box does not
// show: an old setting whose folder is gone is kept for the run's messages while the box stays
// empty.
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
  // Unlike Paths(), this replaces the mark at the beginning of the text and nowhere else. An empty
  // text stays empty, since it means that the source gives no folder, and must not turn into the
  // home folder.
  if (!s.empty() && s[0] == '@') s = home.Dir() + s.substr(1);
  return s;
}

// The order of the sources: a given argument wins even if its folder is missing, next comes the
// remembered folder if it exists, and then the old setting. In "remembered_gone" only "old" is
// created, so "@gone/" is passed over and "@old/" is used.
TEST_P(WindowStartUpDataDirectory, ComesFromTheArgumentTheRememberedFolderOrTheOldSetting) {
  const DataDirCase& c = GetParam();
  Window w;
  // The folders have to be there before Start, because start-up chooses by whether they exist.
  for (const char* f : c.folders) platform::MakeDirectories(w.home / f);
  w.services.folderArgument = At(w.home, c.argument);
  w.remembered.dataDirectory = At(w.home, c.remembered);
  w.oldSetting = At(w.home, c.oldSetting);
  WindowModel& m = w.Start();
  EXPECT_EQ(m.DataDirectory(), At(w.home, c.dataDirectory));
  EXPECT_EQ(w.view.dataBox, At(w.home, c.shown));
  // Go is enabled in each case, even with no directory at all; a missing directory is reported by
  // the run and not by a disabled button.
  EXPECT_TRUE(w.view.enabled.at(Button::Go));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowStartUpDataDirectory,
    ::testing::Values(
        DataDirCase{"argument_first",
                    "@given",
                    "@mine/",
                    "@old/",
                    {"given", "mine", "old"},
                    "@given",
                    "@given"},
        DataDirCase{"missing_argument_still_shown",
                    "@nowhere",
                    "@mine/",
                    "",
                    {"mine"},
                    "@nowhere",
                    "@nowhere"},
        DataDirCase{
            "remembered_before_old", "", "@mine/", "@old/", {"mine", "old"}, "@mine/", "@mine/"},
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

  // A second window with a home of its own, where the remembered folder is not created. Both the
  // save dialog's folder and the default export file then fall back to the documents folder.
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
    // Stands for a picker that fails. The model has to catch the exception and treat it like a
    // cancel: the folder stays and no error is shown, which the last check of this test covers.
    if (c.answer == 2) throw std::runtime_error("the picker failed");
    if (c.answer == 0) return std::nullopt;
    return std::string(c.folder);
  };
  m.BrowseDataDirectory();
  ASSERT_EQ(w.view.folderQuestions.size(), 1u);
  // The picker is asked to begin at the directory in use, here the one taken from the old setting.
  EXPECT_EQ(w.view.folderQuestions[0].first, w.store);
  EXPECT_EQ(w.view.folderQuestions[0].second, kDataDirHeadline);
  const std::string now = *c.expected == '\0' ? w.store : std::string(c.expected);
  EXPECT_EQ(m.DataDirectory(), now);
  EXPECT_EQ(w.view.dataBox, now);
  EXPECT_TRUE(w.view.errors.empty());
}

// A picked folder gets a separator even if it already ends in one, so "/" becomes "//". A dropped
// folder is treated differently: there an existing separator is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBrowseDataDirectory,
    ::testing::Values(BrowseCase{"chosen", 1, "/srv/Data",
                                 kSep == '/' ? "/srv/Data/" : "/srv/Data\\"},
                      BrowseCase{"root_gets_a_second", 1, "/", kSep == '/' ? "//" : "/\\"},
                      BrowseCase{"cancelled", 0, "", ""}, BrowseCase{"error_swallowed", 2, "", ""}),
    [](const ::testing::TestParamInfo<BrowseCase>& p) { return std::string(p.param.name); });

TEST(WindowBrowseExportFile, AsksTheSaveDialogAndKeepsTheNameWhenCancelled) {
  Window w;
  WindowModel& m = w.Start();
  const std::string first = m.ExportFile();
  std::optional<std::string> answer = w.home / "Mine.XML";
  // The answer is captured by reference, so emptying the variable further down turns the same
  // dialog into a cancelled one without a new callback.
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

  // Copied because the variable it comes from is emptied on the next line, while the checks below
  // still need the name.
  const std::string chosen = *answer;
  answer = std::nullopt;
  // With the box emptied first, the last check can tell that the model wrote the name again;
  // otherwise the text from the first dialog would still be there and prove nothing.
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
  // A marker that no case uses as a path. If it is still there after the edit, the model left the
  // box alone, which matters while a user is typing in it; if it is gone, the cleaned text was put
  // there.
  w.view.dataBox = "(as typed)";
  m.EditDataDirectory(c.typed);
  EXPECT_EQ(m.DataDirectory(), c.used);
  EXPECT_EQ(w.view.dataBox, c.shownAgain ? std::string(c.used) : std::string("(as typed)"));
}

// Enclosing quotes and the line break at the end are removed, and the box then shows the cleaned
// path. A space at the end is kept because it can belong to a folder's name, and a single quote
// character is not a pair, so it stays.
INSTANTIATE_TEST_SUITE_P(Cases, WindowTypedDataDirectory,
                         ::testing::Values(TypedCase{"/srv/clips/", "/srv/clips/", false},
                                           TypedCase{"/srv/my clips ", "/srv/my clips ", false},
                                           TypedCase{"\"C:\\Old Clips\\\"", "C:\\Old Clips\\",
                                                     true},
                                           TypedCase{"/srv/clips\r\n", "/srv/clips", true},
                                           TypedCase{"\"", "\"", false}, TypedCase{"", "", false}));

TEST(WindowDrop, TheFirstFolderBecomesTheDataDirectory) {
  Window w;
  WindowModel& m = w.Start();
  const std::string file = w.home / "file.txt";
  fixtures::WriteFile(file, std::string("x"));
  // A drop is accepted if at least one of its paths is a folder; files alone or an empty list are
  // refused.
  EXPECT_FALSE(m.AcceptsDrop({file}));
  EXPECT_FALSE(m.AcceptsDrop({}));
  // Dropping without a folder must be harmless even though AcceptsDrop refused it: neither the
  // directory nor the box changes.
  m.Drop({file});
  EXPECT_EQ(m.DataDirectory(), "");
  EXPECT_EQ(w.view.dataBox, "");

  EXPECT_TRUE(m.AcceptsDrop({file, w.store}));
  // The file in front is skipped, the store is the first folder, and the documents folder after it
  // is ignored. The separator is added because the store's path has none at its end.
  m.Drop({file, w.store, w.documents});
  EXPECT_EQ(m.DataDirectory(), w.store + kSep);
  EXPECT_EQ(w.view.dataBox, w.store + kSep);
  m.Drop({w.documents + kSep});  // one separator is enough
  EXPECT_EQ(m.DataDirectory(), w.documents + kSep);
}

TEST(WindowRun, WrittenExportEnablesDoneShowsTheFolderButtonAndIsRemembered) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  // Both flags start with the opposite of what is expected. If the run never let events through,
  // the callback would not set them and the checks after Go would fail.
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
  EXPECT_EQ(w.view.progress, 100);
  ASSERT_GE(w.view.log.size(), 2u);
  EXPECT_EQ(w.view.log[w.view.log.size() - 2], "Operation Completed");
  EXPECT_EQ(w.view.log.back(), "Exported 5 clips in 2 collections to \"" + w.ExportFile() + "\".");
  EXPECT_NE(ReadAll(w.ExportFile()).find("<Quillbox_XML"), std::string::npos);
  // One written run leaves one remembered record. Its data directory ends in a separator and its
  // export folder does not, so the two must not be compared or joined in the same way.
  ASSERT_EQ(w.kept.size(), 1u);
  EXPECT_EQ(w.kept[0].dataDirectory, w.store + kSep);
  EXPECT_EQ(w.kept[0].exportFolder, w.documents);
  EXPECT_TRUE(w.view.warnings.empty());
  EXPECT_TRUE(w.view.errors.empty());

  m.OpenExportDirectory();
  EXPECT_EQ(w.view.openedFolders, std::vector<std::string>{w.documents + kSep});
  EXPECT_EQ(w.view.selectedFiles, std::vector<std::string>{w.ExportFile()});
}

// Open Export Directory: the folder of the file written, the file selected while it is there;
// before a run, or after one that wrote none, the folder alone; a folder no file manager opens is
// told with the folder's name.
TEST(WindowOpenExportDirectory, SelectsTheFileWrittenAndSaysWhenTheFolderCannotBeOpened) {
  Window w;
  WindowModel& m = w.Start();
  m.OpenExportDirectory();  // before any run
  EXPECT_EQ(w.view.openedFolders.back(), w.documents + kSep);
  // An empty name means that the folder is opened with no file selected.
  EXPECT_EQ(w.view.selectedFiles.back(), "");

  w.view.answerFolder = [&w] { return std::optional<std::string>(w.store); };
  m.BrowseDataDirectory();
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  m.EditDataDirectory(w.store);  // the box moves on to the next free name
  ASSERT_NE(m.ExportFile(), w.DefaultExport());
  m.OpenExportDirectory();
  EXPECT_EQ(w.view.openedFolders.back(), w.documents + kSep);
  // The model keeps the file last written apart from the name in the export box. Taking the box's
  // name here would select a file that does not exist yet.
  EXPECT_EQ(w.view.selectedFiles.back(), w.DefaultExport());  // the file written, not the next
  EXPECT_TRUE(w.view.warnings.empty());

  // Whether the file is still there is looked at when the button is used, not remembered from the
  // run.
  std::filesystem::remove(w.DefaultExport());  // gone since: the folder alone
  m.OpenExportDirectory();
  EXPECT_EQ(w.view.selectedFiles.back(), "");

  w.view.folderOpens = false;
  m.OpenExportDirectory();
  EXPECT_EQ(w.view.warnings, std::vector<std::string>{std::string(kCannotOpenFolder) + "\"" +
                                                      w.documents + kSep + "\"."});
}

TEST(WindowRun, ASecondRunCannotStartInsideTheFirst) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  // Go is called again from inside the running Go, in each round of events. Without a guard
  // against this the runs would nest; with it the inner calls return without effect.
  w.view.onEvents = [&m] { m.Go(); };
  m.Go();
  int completed = 0;
  // Each completed run adds this line once, so the count shows how many runs there were.
  for (const std::string& line : w.view.log) completed += line == "Operation Completed" ? 1 : 0;
  EXPECT_EQ(completed, 1);
}

TEST(WindowRun, TheRunKeepsThePathsItStartedWith) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  w.view.answerSave = [&w](const SaveFileRequest&) {
    return std::optional<std::string>(w.home / "Later.XML");
  };
  bool browsed = false;
  w.view.onEvents = [&] {
    // Events are let through repeatedly during a run; the flag limits the dialog to the first
    // round.
    if (browsed) return;
    browsed = true;
    m.BrowseExportFile();  // chosen while the store is read: for the next run
  };
  m.Go();
  EXPECT_TRUE(std::filesystem::exists(w.ExportFile()));
  EXPECT_FALSE(std::filesystem::exists(w.home / "Later.XML"));
  // The new choice is kept for the next run although the current one wrote to the earlier path.
  // The run therefore has to work on its own copy of the paths and not read them from the model as
  // it goes.
  EXPECT_EQ(m.ExportFile(), w.home / "Later.XML");
}

struct EndCase {
  const char* name;
  const char* oldSetting;  // the old program's saved data directory; "" for none
  const char* typed;  // typed into the Import Path box; nullptr: the store picked; "-": neither
  const char* collectionAt;  // a folder below the home that gets a collection; "" for none
  const char* exportFile;
  RunOutcome outcome;
  const char* warning;  // the paths as Paths() writes them
};

class WindowRunChecks : public ::testing::TestWithParam<EndCase> {};

// A run that cannot begin, or finds nothing to export, shows one warning naming its paths, writes
// nothing, remembers nothing, and leaves the window ready for the next try.
TEST_P(WindowRunChecks, AWarningAndNothingElse) {
  const EndCase& c = GetParam();
  Window w;
  // The old setting and the collection are prepared before the window starts, since start-up reads
  // the setting and the choice of directory depends on it.
  w.oldSetting = Paths(w.home, c.oldSetting);
  if (*c.collectionAt != '\0') fixtures::WriteCollection(Paths(w.home, c.collectionAt), Notes(1));
  platform::MakeDirectories(w.home / "empty");
  fixtures::WriteFile(w.store + "/notes.txt", std::string("not a folder"));
  WindowModel& m = w.Start();
  // The null pointer has to be tested first: the next branch builds a std::string from the text,
  // which is undefined for a null pointer. An empty text is a case of its own, a box that the user
  // has emptied.
  if (c.typed == nullptr) {
    w.view.answerFolder = [&w] { return std::optional<std::string>(w.store); };
    m.BrowseDataDirectory();
  } else if (std::string(c.typed) != "-") {
    m.EditDataDirectory(Paths(w.home, c.typed));
  }
  const std::string exportFile = Paths(w.home, c.exportFile);
  w.view.answerSave = [exportFile](const SaveFileRequest&) {
    return std::optional<std::string>(exportFile);
  };
  // The export file is chosen through the dialog and not left at the default, so each case decides
  // whether the folder of its file exists.
  m.BrowseExportFile();
  m.Go();
  EXPECT_EQ(m.LastOutcome(), c.outcome);
  // Comparing the whole list checks the wording and also that there is exactly one warning.
  EXPECT_EQ(w.view.warnings, std::vector<std::string>{Paths(w.home, c.warning)});
  EXPECT_FALSE(w.view.enabled.at(Button::Done));
  EXPECT_FALSE(w.view.visible.at(Button::OpenExportDir));
  EXPECT_TRUE(w.view.enabled.at(Button::Go));
  EXPECT_FALSE(m.RunInProgress());
  EXPECT_EQ(w.view.progress, 0);
  EXPECT_TRUE(w.kept.empty());
  EXPECT_TRUE(w.view.errors.empty());
  EXPECT_FALSE(std::filesystem::exists(exportFile));
  // The summary is the only line looked for here: a run that wrote nothing must not claim an
  // export, while other lines may be in the log.
  for (const std::string& line : w.view.log) EXPECT_NE(line.rfind("Exported ", 0), 0u) << line;
}

// The messages tell the sources apart. An emptied box does not fall back to the saved "@store/",
// and a saved folder that is gone is named with the place it was read from. The suggestions look
// one level around the path: a file leads to its folder, a collection's folder to the one above,
// and a folder above the store to the one below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRunChecks,
    ::testing::Values(
        EndCase{
            "export_folder_missing", "", nullptr, "", "@gone/Export.XML",
            RunOutcome::ExportFolderMissing,
            "The export folder \"@gone\" does not exist.  Select another path, then try again."},
        EndCase{"nothing_given_nothing_saved", "", "-", "", "@Documents/Export.XML",
                RunOutcome::DataDirMissing,
                "No data directory was given, and none is saved (looked in \"@.wine/user.reg\").  "
                "Select the folder "
                "that holds one folder per collection, then try again."},
        EndCase{"emptied_box", "@store/", "", "", "@Documents/Export.XML",
                RunOutcome::DataDirMissing,
                "No data directory was given.  Select the folder that holds one folder per "
                "collection, then try "
                "again."},
        EndCase{"saved_folder_gone", "@gone/", "-", "", "@Documents/Export.XML",
                RunOutcome::DataDirMissing,
                "The data directory \"@gone/\", the one saved in the Wine prefix "
                "(@.wine/user.reg), does not exist.  "
                "Select another path, then try again."},
        EndCase{"typed_folder_missing", "", "@nowhere", "", "@Documents/Export.XML",
                RunOutcome::DataDirMissing,
                "The data directory \"@nowhere\" does not exist.  Select another path, then try "
                "again."},
        EndCase{"typed_a_file", "", "@store/notes.txt", "", "@Documents/Export.XML",
                RunOutcome::DataDirMissing,
                "The data directory \"@store/notes.txt\" is not a folder.  Did you mean "
                "\"@store\"?  Select another "
                "path, then try again."},
        EndCase{"one_level_too_low", "", "@store/short-term", "", "@Documents/Export.XML",
                RunOutcome::NoCollections,
                "No collection files (_COLL.QB4) were found in the folders of the data directory "
                "\"@store/short-term\", so no export file was written.  Did you mean \"@store\"?"},
        EndCase{"one_level_too_high", "", "@outer", "@outer/Data/notes/", "@Documents/Export.XML",
                RunOutcome::NoCollections,
                "No collection files (_COLL.QB4) were found in the folders of the data directory "
                "\"@outer\", so no "
                "export file was written.  Did you mean \"@outer|Data\"?"},
        EndCase{"unrelated_folder", "", "@empty", "", "@Documents/Export.XML",
                RunOutcome::NoCollections,
                "No collection files (_COLL.QB4) were found in the folders of the data directory "
                "\"@empty\", so no "
                "export file was written.  Select the folder that holds one folder per collection, "
                "then try again."}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST(WindowRun, AnErrorThatEscapesTheRunIsShownAndTheWindowGoesOn) {
  Window w;
  // The name has 300 + 4 = 304 characters, more than the 255 that common file systems allow. Its
  // folder exists, so the check for a missing export folder passes and the failure comes later, as
  // an exception.
  WindowModel& m =
      w.StartReady(w.documents + kSep + std::string(300, 'x') + ".XML");  // too long to create
  m.Go();
  ASSERT_EQ(w.view.errors.size(), 1u);
  EXPECT_FALSE(w.view.errors[0].empty());
  // An escaped error leaves no outcome at all, which is different from the outcomes of a run that
  // ended with a warning. The window must still be usable, so Go is enabled again and nothing is
  // remembered.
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
  // Cancel and Done both close the window; the cancelled flag is what tells them apart afterwards.
  EXPECT_TRUE(cancel.model->State().cancelled);
  EXPECT_TRUE(cancel.view.questions.empty());

  Window done;
  done.Start().Done();
  EXPECT_TRUE(done.view.closed);
  EXPECT_FALSE(done.model->State().cancelled);
  EXPECT_TRUE(done.view.questions.empty());

  Window box;
  // The result is the permission to close: true lets the toolkit go on. Without a run there is
  // nothing to give up, so it comes without a question.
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
    // After a No the run continues and lets more events through. Without the flag the next round
    // would leave again and add a second question.
    if (asked) return;
    asked = true;
    // This is called from inside Go, so the run is still on the stack when the window closes.
    // Leaving can only mark the run as cancelled; the run itself must then come to its end and
    // return.
    if (c.how == 0) m.Cancel();
    if (c.how == 1) m.Done();
    if (c.how == 2) w.view.Close();  // the toolkit asks the model first
  };
  m.Go();
  EXPECT_EQ(w.view.questions, std::vector<std::string>{kStopRunQuestion});
  EXPECT_EQ(w.view.closed, c.yes);
  EXPECT_EQ(m.State().cancelled, c.yes);
  // Stopping while the store is read still gives an outcome, Cancelled. Stopping during the save,
  // tested further down, gives none.
  EXPECT_EQ(m.LastOutcome(), c.yes ? RunOutcome::Cancelled : RunOutcome::Written);
  EXPECT_EQ(std::filesystem::exists(w.ExportFile()), !c.yes);
  // The summary follows only a written export.
  ASSERT_GE(w.view.log.size(), 2u);
  // After Yes this is the last line, at size - 1. After No the summary follows it, so it is found
  // at size - 2.
  EXPECT_EQ(w.view.log[w.view.log.size() - (c.yes ? 1 : 2)], "Operation Completed");
  if (!c.yes) {
    EXPECT_EQ(w.view.log.back(),
              "Exported 5 clips in 2 collections to \"" + w.ExportFile() + "\".");
  }
  EXPECT_TRUE(w.view.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowStopWhileReading,
    ::testing::Values(StopCase{"cancel_yes", 0, true}, StopCase{"cancel_no", 0, false},
                      StopCase{"done_yes", 1, true}, StopCase{"done_no", 1, false},
                      StopCase{"close_box_yes", 2, true}, StopCase{"close_box_no", 2, false}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

// Once the file is being written, Yes ends the save before the file is put in place: nothing is
// written, nothing finished, no error shown.
TEST(WindowStopWhileSaving, EndsTheSaveAndWritesNothing) {
  Window w;
  w.tick = WindowShell::kBreathMs;  // time passes: the window takes input during the save
  WindowModel& m = w.StartReady(w.ExportFile());
  w.view.answer = [](const std::string&) { return true; };
  w.view.onEvents = [&] {
    // A progress count above 0 marks the save as under way, so the question comes in that phase
    // and not while the store is read. The test for an empty question list makes the leave happen
    // once.
    if (m.State().progressCount > 0 && w.view.questions.empty()) m.Cancel();
  };
  m.Go();
  EXPECT_EQ(w.view.questions.size(), 1u);
  EXPECT_TRUE(w.view.closed);
  EXPECT_FALSE(std::filesystem::exists(w.ExportFile()));
  // The save is broken off, so the run reaches neither an outcome nor its finishing lines. This
  // end must not be taken for an error either: the list of errors stays empty.
  EXPECT_EQ(m.LastOutcome(), std::nullopt);
  EXPECT_TRUE(w.view.errors.empty());
  EXPECT_NE(w.view.log.back(), "Operation Completed");
  EXPECT_NE(w.view.log.back().rfind("Exported ", 0), 0u);
  EXPECT_FALSE(w.view.enabled.at(Button::Done));
  EXPECT_TRUE(w.kept.empty());
  EXPECT_FALSE(m.RunInProgress());
}

TEST(WindowStopWhileSaving, DeclinedTheSaveFinishes) {
  Window w;
  w.tick = WindowShell::kBreathMs;  // time passes: the window takes input during the save
  WindowModel& m = w.StartReady(w.ExportFile());
  // No answer is set here, so the fake view's own reply counts, and that reply is No: the window
  // stays open and the file is written.
  w.view.onEvents = [&] {
    if (m.State().progressCount > 0 && w.view.questions.empty()) m.Cancel();
  };
  m.Go();
  EXPECT_EQ(w.view.questions.size(), 1u);
  EXPECT_FALSE(w.view.closed);
  EXPECT_TRUE(std::filesystem::exists(w.ExportFile()));
  EXPECT_EQ(m.LastOutcome(), RunOutcome::Written);
}

TEST(WindowRun, TheSummaryNamesWhatWasLostAndTheImportLog) {
  Window w;
  fixtures::CollSpec lossy = Notes(2);
  fixtures::ItemSpec missingImage;
  missingImage.storageType = 1;  // its image file is not there
  // The first clip keeps its own item and loses the added one, so it is still exported. The second
  // clip has nothing but the missing image and is skipped whole. That makes 5 + 1 = 6 clips in 3
  // collections, with 1 clip and 1 item lost.
  lossy.clips[0].items.push_back(missingImage);
  lossy.clips[1].items = {missingImage};
  fixtures::WriteCollection(w.store + "/lossy/", lossy);
  WindowModel& m = w.StartReady(w.ExportFile());
  m.Go();
  EXPECT_EQ(m.LastOutcome(), RunOutcome::Written);
  EXPECT_EQ(w.view.log.back(),
            "Exported 6 clips in 3 collections to \"" + w.ExportFile() +
                "\".  Lost: 1 clip skipped, 1 item left out of its clip.  The import log \"" +
                w.home / "importlog.txt" + "\" tells why.  \"" + w.LossReportFile() +
                "\" names each loss.");
  EXPECT_TRUE(w.view.warnings.empty());
}

// The bar as the run sets it, and what was true at that moment.
struct BarPosition {
  int position;
  bool writing;    // "Writing output file" was in the log
  bool fileThere;  // the export file was in place
};

TEST(WindowProgress, FollowsTheStoreReadThenTheNodesAndIsCompleteOnlyWithTheFileInPlace) {
  Window w;
  WindowModel& m = w.StartReady(w.ExportFile());
  std::vector<BarPosition> bar;
  // The callback notes each position together with the state at that moment, since the order of
  // the bar, the log and the file cannot be seen any more after the run.
  w.view.onProgress = [&](int position) {
    const bool writing =
        std::find(w.view.log.begin(), w.view.log.end(), "Writing output file") != w.view.log.end();
    bar.push_back({position, writing, std::filesystem::exists(w.ExportFile())});
  };
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  // Splits the positions into the two phases: those before this point were set while the store was
  // read, the rest after the writing was announced.
  const auto firstWriting =
      std::find_if(bar.begin(), bar.end(), [](const BarPosition& b) { return b.writing; });
  // These two checks stop the test if a phase has no positions; without them the code below would
  // step before the first element or read past the last.
  ASSERT_NE(firstWriting, bar.begin());
  ASSERT_NE(firstWriting, bar.end());
  // Reading: rising from 0, never complete, most of the store read by the end of the walk.
  EXPECT_EQ(bar.front().position, 0);
  for (auto it = bar.begin(); it != firstWriting; ++it) {
    EXPECT_LE(it->position, kLastPercentBeforeDone);
    if (it != bar.begin()) {
      EXPECT_GE(it->position, (it - 1)->position);
    }
  }
  // The last position of the reading phase. More than half shows that the bar followed the reading
  // and did not just wait near the start for the next phase.
  EXPECT_GT((firstWriting - 1)->position, 50);
  // Writing: from 0, rising, short of 100 until the file is in place; then 100, and kept.
  EXPECT_EQ(firstWriting->position, 0);
  const auto complete =
      std::find_if(bar.begin(), bar.end(), [](const BarPosition& b) { return b.position == 100; });
  ASSERT_NE(complete, bar.end());
  // A distance above 1 means at least one more position between the first 0 and the 100, so the
  // writing moved the bar and did not jump to the end.
  ASSERT_GT(complete - firstWriting, 1);
  for (auto it = firstWriting; it != complete; ++it) {
    EXPECT_LE(it->position, kLastPercentBeforeDone);
    // An export must not be visible under its final name before it is complete, so during the
    // writing the file is not there yet.
    EXPECT_FALSE(it->fileThere);
    if (it != firstWriting) {
      EXPECT_GE(it->position, (it - 1)->position);
    }
  }
  // Once 100 has been shown nothing may take it back, and from then on the file is in place.
  for (auto it = complete; it != bar.end(); ++it) {
    EXPECT_EQ(it->position, 100);
    EXPECT_TRUE(it->fileThere);
  }
  EXPECT_EQ(w.view.progress, 100);

  // The next run starts from an empty bar; one that writes nothing leaves it empty.
  bar.clear();
  // This folder was never created, so the run ends before it reads anything. The bar must then
  // show 0 and not the 100 of the run before.
  m.EditDataDirectory(w.home / "empty");
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::DataDirMissing);
  ASSERT_FALSE(bar.empty());
  EXPECT_EQ(bar.front().position, 0);
  EXPECT_EQ(w.view.progress, 0);
}

TEST(WindowShellProgress, TheFiguresSetTheBarAndEachNewPhaseIsPaintedAtOnce) {
  Window w;
  WindowShell& shell = w.Start().Shell();
  shell.BeginRun();
  // A step gives the figures passed in, the position the bar should then have, and whether this
  // call alone should cause a repaint.
  struct Step {
    ProgressValues values;
    int shown;
    bool painted;
  };
  // The figures are phase, count, total and percent, for example 60 of 80 with 75. A repaint is
  // due where the phase differs from the one before: at the first Reading, the first Writing and
  // the first Done. The second Done has the same phase, so it is not painted, and its 250 is cut
  // to 100.
  const std::vector<Step> steps = {
      {{RunPhase::Reading, 0, 4000, 0}, 0, true},
      {{RunPhase::Reading, 2000, 4000, 50}, 50, false},
      {{RunPhase::Reading, 3960, 4000, 99}, 99, false},
      {{RunPhase::Writing, 0, 80, 0}, 0, true},
      {{RunPhase::Writing, 60, 80, 75}, 75, false},
      {{RunPhase::Done, 80, 80, 100}, 100, true},
      {{RunPhase::Done, 80, 80, 250}, 100, false},
  };
  for (const Step& step : steps) {
    // Taken anew for each step, so the difference below counts the repaints of this one call.
    const int repaints = w.view.repaints;
    shell.Progress(step.values);
    EXPECT_EQ(w.view.progress, step.shown) << step.values.percent;
    EXPECT_EQ(shell.Progress(), step.shown);
    EXPECT_EQ(w.view.repaints - repaints, step.painted ? 1 : 0) << step.values.percent;
  }
  // BeginRun has to forget the last phase. Otherwise a run starting with the same phase as the one
  // before would not paint its first figures.
  shell.BeginRun();  // a new run paints its first figures again
  const int repaints = w.view.repaints;
  shell.Progress({RunPhase::Reading, 0, 4000, 0});
  EXPECT_EQ(w.view.repaints - repaints, 1);
}

// An empty text among the existing suffixes stands for the plain default name; an empty list means
// that no export was written yet.
struct FreeNameCase {
  const char* name;
  std::vector<const char*> existing;  // suffixes of default names already written
  const char* shown;
};

class WindowDefaultExportName : public ::testing::TestWithParam<FreeNameCase> {};

TEST_P(WindowDefaultExportName, AnExistingDefaultGetsTheFirstFreeSuffix) {
  const FreeNameCase& c = GetParam();
  Window w;
  // Written before the start, because the free name is already looked for while the window starts.
  for (const char* suffix : c.existing)
    fixtures::WriteFile(w.DefaultExport(suffix), std::string("earlier"));
  WindowModel& m = w.Start();
  EXPECT_EQ(m.ExportFile(), w.DefaultExport(c.shown));
  EXPECT_EQ(w.view.exportBox, w.DefaultExport(c.shown));
  EXPECT_TRUE(m.ExportFileIsDefault());
  // The save dialog starts with the name that will be written.
  m.BrowseExportFile();
  ASSERT_EQ(w.view.saveRequests.size(), 1u);
  EXPECT_EQ(w.view.saveRequests[0].fileName, w.DefaultExport(c.shown));
}

// The names are tried in order: plain, "_2", "_3" and so on, and the first one free is taken. With
// the plain name and "_3" in use the answer is "_2"; with only "_2" in use the plain name is still
// free.
INSTANTIATE_TEST_SUITE_P(Cases, WindowDefaultExportName,
                         ::testing::Values(FreeNameCase{"free", {}, ""},
                                           FreeNameCase{"taken", {""}, "_2"},
                                           FreeNameCase{"taken_twice", {"", "_2"}, "_3"},
                                           FreeNameCase{"gap_is_used", {"", "_3"}, "_2"},
                                           FreeNameCase{"only_a_later_one", {"_2"}, ""}),
                         [](const ::testing::TestParamInfo<FreeNameCase>& p) {
                           return std::string(p.param.name);
                         });

// The box shows the file just written until a path changes or the next run starts; the default
// name then moves on, so no run replaces an earlier export.
TEST(WindowDefaultExportName, ShowsTheFileWrittenThenMovesOnAndNeverReplacesAnEarlierExport) {
  Window w;
  WindowModel& m = w.Start();
  w.view.answerFolder = [&w] { return std::optional<std::string>(w.store); };
  m.BrowseDataDirectory();
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  // The content is kept so that the second run can be shown to leave the first export unchanged,
  // not just in place.
  const std::string first = ReadAll(w.DefaultExport());
  EXPECT_NE(first.find("<Quillbox_XML"), std::string::npos);
  EXPECT_EQ(m.ExportFile(), w.DefaultExport());
  EXPECT_EQ(w.view.exportBox, w.DefaultExport());
  EXPECT_EQ(w.view.log.back(),
            "Exported 5 clips in 2 collections to \"" + w.DefaultExport() + "\".");

  // Another program writes the next name while the window waits: Go takes the one after it.
  fixtures::WriteFile(w.DefaultExport("_2"), std::string("another program's"));
  // The box still shows the first file here. Go looks for a free name at the moment it starts: the
  // plain name and "_2" are taken by now, so it writes "_3". A name worked out earlier would have
  // replaced the other program's file.
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  EXPECT_EQ(ReadAll(w.DefaultExport("_2")), "another program's");
  EXPECT_EQ(ReadAll(w.DefaultExport()), first);
  EXPECT_NE(ReadAll(w.DefaultExport("_3")).find("<Quillbox_XML"), std::string::npos);
  EXPECT_EQ(w.view.log.back(),
            "Exported 5 clips in 2 collections to \"" + w.DefaultExport("_3") + "\".");
  EXPECT_EQ(w.view.exportBox, w.DefaultExport("_3"));

  // Each way of changing a path moves the name on from the file just written.
  struct Change {
    const char* name;
    std::function<void()> act;
  };
  // The actions use the window through references and run later, one per round. Cancelling the
  // save dialog belongs here too: opening it is enough to move the name on.
  const std::vector<Change> changes{
      {"typed", [&] { m.EditDataDirectory(w.store); }},
      {"picked", [&] { m.BrowseDataDirectory(); }},
      {"dropped", [&] { m.Drop({w.store}); }},
      {"save dialog cancelled", [&] { m.BrowseExportFile(); }},
  };
  for (const Change& c : changes) {
    // Each round begins with a run of its own, so the box again shows a file just written and the
    // change under test has something to move on from.
    m.Go();
    ASSERT_EQ(m.LastOutcome(), RunOutcome::Written) << c.name;
    const std::string written = m.ExportFile();
    EXPECT_EQ(w.view.exportBox, written) << c.name;
    c.act();
    EXPECT_NE(m.ExportFile(), written) << c.name;
    // The expected name is worked out from the plain default name, so a gap would be used again;
    // it is not counted up from the file just written.
    EXPECT_EQ(m.ExportFile(), FreeExportName(w.DefaultExport())) << c.name;
    EXPECT_EQ(w.view.exportBox, m.ExportFile()) << c.name;
  }
  ASSERT_FALSE(w.view.saveRequests.empty());
  EXPECT_EQ(w.view.saveRequests.back().fileName, m.ExportFile());  // the dialog starts there

  // A path changed while the store is read moves the name on at the end of the run.
  bool edited = false;
  w.view.onEvents = [&] {
    if (edited) return;
    edited = true;
    m.EditDataDirectory(w.store);
  };
  // The name the run starts with. The edit during the run must not redirect it, so the file
  // appears under this name, and the box moves on when the run has ended.
  const std::string next = m.ExportFile();
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  EXPECT_TRUE(std::filesystem::exists(next));
  EXPECT_EQ(m.ExportFile(), FreeExportName(w.DefaultExport()));
  EXPECT_NE(m.ExportFile(), next);
}

TEST(WindowDefaultExportName, StaysWhenNothingWasWritten) {
  Window w;
  WindowModel& m = w.Start();
  m.EditDataDirectory(w.home / "empty");  // no such folder: the run writes nothing
  m.Go();
  EXPECT_EQ(m.LastOutcome(), RunOutcome::DataDirMissing);
  // Nothing was written, so the name is still free and stays the same for the next try.
  EXPECT_EQ(m.ExportFile(), w.DefaultExport());
}

TEST(WindowDefaultExportName, ANameChosenInTheSaveDialogIsReplacedAndKept) {
  Window w;
  fixtures::WriteFile(w.ExportFile(), std::string("earlier"));
  WindowModel& m = w.StartReady(w.ExportFile());
  // The origin of the name decides, not the name itself: one picked by the user may replace a
  // file, a default one moves on to a free suffix.
  EXPECT_FALSE(m.ExportFileIsDefault());
  EXPECT_EQ(w.view.exportBox, w.ExportFile());
  m.Go();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  EXPECT_NE(ReadAll(w.ExportFile()).find("<Quillbox_XML"), std::string::npos);
  EXPECT_EQ(m.ExportFile(), w.ExportFile());
  EXPECT_EQ(w.view.exportBox, w.ExportFile());
  EXPECT_FALSE(std::filesystem::exists(w.documents + kSep + "Export_2.XML"));

  // Chosen again while the default's name is the one picked: still the user's, replaced.
  Window again;
  fixtures::WriteFile(again.DefaultExport(), std::string("earlier"));
  WindowModel& a = again.StartReady(again.DefaultExport());
  a.Go();
  ASSERT_EQ(a.LastOutcome(), RunOutcome::Written);
  EXPECT_NE(ReadAll(again.DefaultExport()).find("<Quillbox_XML"), std::string::npos);
  // The picked name equals the default one, and still no suffix is added. Comparing texts to find
  // out whether the name is the default would go wrong here.
  EXPECT_EQ(a.ExportFile(), again.DefaultExport());
}

TEST(WindowShellThrottle, LetsEventsThroughAtMostOncePerBreath) {
  Window w;
  WindowModel& m = w.Start();
  WindowShell& shell = m.Shell();
  // Start-up may already have let events through, so the test counts from here instead of from 0.
  const int before = w.view.eventRounds;
  const ProgressValues reading{RunPhase::Reading, 10, 100, 10};
  shell.BeginRun();
  shell.Progress(reading);
  EXPECT_EQ(w.view.eventRounds, before + 1);  // the first event of a run lets events through
  // One millisecond short of a full breath. Progress, an added line and a replaced line share the
  // same throttle, so none of them gets through yet.
  w.now += WindowShell::kBreathMs - 1ms;
  shell.Progress(reading);
  shell.AppendLine("a line");
  shell.ReplaceLastLine("a line again");
  shell.Progress({RunPhase::Writing, 0, 80, 0});  // a new phase is painted, not let through
  EXPECT_EQ(w.view.eventRounds, before + 1);      // too soon
  // The time since the last round is now exactly one breath, which is enough: the limit itself
  // counts as passed.
  w.now += 1ms;
  shell.AppendLine("another line");
  EXPECT_EQ(w.view.eventRounds, before + 2);
  // The wait starts again at the round just let through, not at the start of the run, so another
  // full breath is needed.
  w.now += WindowShell::kBreathMs - 1ms;
  shell.Progress({RunPhase::Writing, 40, 80, 50});
  EXPECT_EQ(w.view.eventRounds, before + 2);
  w.now += 1ms;
  shell.Progress({RunPhase::Writing, 41, 80, 51});
  EXPECT_EQ(w.view.eventRounds, before + 3);
  // No time has passed since the last round. The next call gets through because BeginRun resets
  // the throttle, which lets a new run react to input from its beginning.
  shell.BeginRun();  // a new run lets the first through at once
  shell.Progress(reading);
  EXPECT_EQ(w.view.eventRounds, before + 4);
  // Holding back events must not hold back text: the lines were put into the log at once, and "a
  // line again" took the place of "a line" instead of following it.
  EXPECT_EQ(w.view.log.back(), "another line");
  EXPECT_EQ(w.view.log[w.view.log.size() - 2], "a line again");
}

TEST(WindowShellProgress, KeepsTheBarWithinItsRange) {
  Window w;
  WindowShell& shell = w.Start().Shell();
  for (const auto& [set, shown] :
       std::vector<std::pair<int, int>>{{250, 100}, {100, 100}, {37, 37}, {0, 0}, {-3, 0}}) {
    // Set directly, without a run. Values outside 0 to 100 are cut to the nearer end, so 250
    // becomes 100 and -3 becomes 0, and the shell and the view must agree on the result.
    shell.SetProgress(set);
    EXPECT_EQ(shell.Progress(), shown) << set;
    EXPECT_EQ(w.view.progress, shown) << set;
  }
}

TEST(WindowAbout, IsShownByTheView) {
  Window w;
  w.Start().ShowAbout();
  // The model passes the request on exactly once and leaves the showing to the view.
  EXPECT_EQ(w.view.aboutShown, 1);
}

}  // namespace
}  // namespace qb::window

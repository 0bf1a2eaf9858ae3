// The window's side of knowing the store before converting: the line under the import path box
// (counted a moment after the path changes, off the window's thread, a count for an older path
// dropped), the question before converting only part of a store, and Find.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "window/window_fixture.h"
#include "window/window_texts.h"

namespace qb::window {
namespace {

using testing::kSep;
using testing::Notes;
using testing::Window;

TEST(WindowStoreNote, IsCountedAMomentAfterThePathChangesAndOnlyForTheLatestPath) {
  Window w;
  w.backgroundTasks = true;
  WindowModel& m = w.Start();
  EXPECT_EQ(w.tasks.Waiting(), 0u);  // no data directory: nothing to count
  EXPECT_EQ(w.view.storeNote, "");

  m.EditDataDirectory(w.home / "sto");
  m.EditDataDirectory(w.store);
  ASSERT_EQ(w.tasks.Waiting(), 2u);
  EXPECT_EQ(w.tasks.delays,
            (std::vector<std::chrono::milliseconds>{kStoreNoteDelay, kStoreNoteDelay}));
  w.view.storeNotes.clear();
  // The count for "sto" finds a newer path when its delay is over and counts nothing.
  w.tasks.RunWork();
  w.tasks.RunFinished();
  EXPECT_TRUE(w.view.storeNotes.empty());
  // The store's: "Counting ..." while it counts, then the totals --list ends with.
  w.tasks.RunWork();
  w.tasks.RunFinished();
  ASSERT_EQ(w.view.storeNotes.size(), 2u);
  EXPECT_EQ(w.view.storeNotes[0], kCountingStoreText);
  EXPECT_TRUE(w.view.storeNote.starts_with("2 collections, 5 clips, 0 images, "))
      << w.view.storeNote;

  // A count that ends after the path changed is dropped: the box's path is counted again.
  m.EditDataDirectory(w.store + kSep + "long-term");
  w.tasks.RunWork();
  m.EditDataDirectory(w.store);
  w.view.storeNotes.clear();
  w.tasks.RunFinished();
  EXPECT_TRUE(w.view.storeNotes.empty());
  w.tasks.RunAll();
  EXPECT_TRUE(w.view.storeNote.starts_with("2 collections, 5 clips")) << w.view.storeNote;
}

struct NoteCase {
  const char* name;
  // How the folder is chosen: "typed", "picked", "dropped" or "argument"; "" below the home.
  const char* how;
  const char* folder;
  const char* note;  // what the line begins with; "@" stands for the chosen folder
};

class WindowStoreNoteSays : public ::testing::TestWithParam<NoteCase> {};

TEST_P(WindowStoreNoteSays, WhatTheStoreHoldsOrWhatIsWrongWithTheFolder) {
  const NoteCase& c = GetParam();
  Window w;
  platform::MakeDirectories(w.home / "empty");
  const std::string folder = c.folder[0] == '\0' ? std::string() : w.home / c.folder;
  const std::string how = c.how;
  if (how == "argument") w.services.folderArgument = folder;
  WindowModel& m = w.Start();
  if (how == "typed") m.EditDataDirectory(folder);
  if (how == "picked") {
    w.view.answerFolder = [&folder] { return std::optional<std::string>(folder); };
    m.BrowseDataDirectory();
  }
  if (how == "dropped") m.Drop({folder});
  std::string expected = c.note;
  if (const std::size_t at = expected.find('@'); at != std::string::npos)
    expected.replace(at, 1, folder);
  EXPECT_TRUE(w.view.storeNote.starts_with(expected)) << w.view.storeNote;
  EXPECT_EQ(w.view.storeNote.empty(), expected.empty()) << w.view.storeNote;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowStoreNoteSays,
    ::testing::Values(
        NoteCase{"typed_store", "typed", "store", "2 collections, 5 clips, 0 images, "},
        NoteCase{"picked_store", "picked", "store", "2 collections, 5 clips, 0 images, "},
        NoteCase{"dropped_store", "dropped", "store", "2 collections, 5 clips, 0 images, "},
        NoteCase{"argument_store", "argument", "store", "2 collections, 5 clips, 0 images, "},
        NoteCase{"missing", "typed", "gone", "The data directory \"@\" does not exist."},
        NoteCase{"no_collections", "typed", "empty",
                 "No collection files (_COLL.QB4) were found in the folders of the data "
                 "directory \"@\""},
        NoteCase{"emptied", "typed", "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// A store whose "long-term" collection holds a collection folder of its own.
struct PartWindow : Window {
  PartWindow() { fixtures::WriteCollection(store + "/long-term/Recipes/", Notes(1)); }
  std::string Part() const { return store + kSep + "long-term"; }
};

struct PartCase {
  const char* name;
  std::optional<std::size_t> answer;
  bool runs;
  bool wholeStore;  // the import path becomes the store's root
};

class WindowPartOfStore : public ::testing::TestWithParam<PartCase> {};

TEST_P(WindowPartOfStore, GoAsksFirstAndDoesAsAnswered) {
  const PartCase& c = GetParam();
  PartWindow w;
  WindowModel& m = w.StartReady(w.ExportFile());
  m.EditDataDirectory(w.Part());
  w.view.answerChoice = [&c](const testing::FakeView::Choice&) { return c.answer; };
  m.Go();
  ASSERT_EQ(w.view.choices.size(), 1u);
  EXPECT_EQ(w.view.choices[0].question,
            "This folder is part of the store at \"" + w.store +
                "\" (3 collections, 6 clips): "
                "its own collection is not read, and only 1 collection below it is converted (1 "
                "clip).  Convert the whole store?");
  EXPECT_EQ(w.view.choices[0].answers,
            (std::vector<std::string>{"Whole store", "Only the collections below it", "Cancel"}));
  EXPECT_EQ(platform::FileExists(w.ExportFile()), c.runs);
  EXPECT_EQ(m.DataDirectory(), c.wholeStore ? w.store : w.Part());
  if (c.wholeStore) {
    EXPECT_EQ(w.view.dataBox, w.store);  // typed, the box already shows the part
  }
  if (!c.runs) {
    EXPECT_FALSE(m.LastOutcome().has_value());
    EXPECT_TRUE(w.view.enabled.at(Button::Go));
    return;
  }
  const std::string note = "  The data directory is part of the store at \"" + w.store + "\".";
  const std::string& summary = w.view.log.back();
  if (c.wholeStore) {
    EXPECT_TRUE(summary.starts_with("Exported 6 clips in 3 collections")) << summary;
    EXPECT_EQ(summary.find(note), std::string::npos) << summary;
  } else {
    EXPECT_TRUE(summary.starts_with("Exported 1 clip in 1 collection")) << summary;
    EXPECT_EQ(summary.substr(summary.size() - note.size()), note) << summary;
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, WindowPartOfStore,
                         ::testing::Values(PartCase{"whole_store", 0, true, true},
                                           PartCase{"only_below", 1, true, false},
                                           PartCase{"cancel", 2, false, false},
                                           PartCase{"closed", std::nullopt, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WindowPartOfStore, AWholeStoreIsNotAsked) {
  PartWindow w;
  WindowModel& m = w.StartReady(w.ExportFile());
  m.Go();
  EXPECT_TRUE(w.view.choices.empty());
  EXPECT_TRUE(platform::FileExists(w.ExportFile()));
}

TEST(WindowFind, SearchesOffTheWindowsThreadThenThePickedStoreIsTheImportPath) {
  Window w;
  w.backgroundTasks = true;
  fixtures::WriteCollection(w.home / "old/Clips/", Notes(4));
  WindowModel& m = w.Start();
  m.FindStores();
  EXPECT_TRUE(m.SearchInProgress());
  EXPECT_FALSE(w.view.enabled.at(Button::FindStores));
  EXPECT_EQ(w.view.storeNote, kSearchingStoresText);
  m.FindStores();  // one search at a time
  ASSERT_EQ(w.tasks.Waiting(), 1u);

  w.view.answerList = [](const testing::FakeView::ListPick& pick) {
    return pick.lines.size() == 2 ? std::optional<std::size_t>(1) : std::nullopt;
  };
  w.tasks.RunWork();
  w.tasks.RunFinished();
  // The folder searched was told under the box while the search ran.
  const std::string searching = kSearchingStoresText + w.home.Dir();
  EXPECT_TRUE(std::any_of(w.view.storeNotes.begin(), w.view.storeNotes.end(),
                          [&searching](const std::string& n) { return n.starts_with(searching); }));
  ASSERT_EQ(w.view.listPicks.size(), 1u);
  const auto& pick = w.view.listPicks[0];
  EXPECT_EQ(pick.headline, "2 stores found, the newest first:");
  // Each line as --find prints the store: its root, then its figures.
  for (const std::string& line : pick.lines) {
    const bool store = line.starts_with(w.store + "  2 collections, 5 clips, ");
    const bool old = line.starts_with(w.home / "old" + "  1 collection, 4 clips, ");
    EXPECT_TRUE(store || old) << line;
  }
  EXPECT_FALSE(m.SearchInProgress());
  EXPECT_TRUE(w.view.enabled.at(Button::FindStores));
  const std::string picked = pick.lines[1].substr(0, pick.lines[1].find("  "));
  EXPECT_EQ(m.DataDirectory(), picked);
  EXPECT_EQ(w.view.dataBox, picked);
  w.tasks.RunAll();  // the picked store is counted
  EXPECT_TRUE(w.view.storeNote.starts_with(picked == w.store ? "2 collections" : "1 collection"))
      << w.view.storeNote;
}

TEST(WindowFind, NoStoreFoundIsToldAndACancelledPickChangesNothing) {
  Window w;
  platform::MakeDirectories(w.home / "nothing");
  w.services.searchPlaces = [&w] {
    return std::vector<platform::StorePlace>{{w.home / "nothing", 8}};
  };
  WindowModel& m = w.Start();
  m.EditDataDirectory(w.store);
  const std::string note = w.view.storeNote;
  m.FindStores();
  EXPECT_EQ(w.view.messages, std::vector<std::string>{"No version-5 store was found in \"" +
                                                      w.home / "nothing" + "\"."});
  EXPECT_TRUE(w.view.listPicks.empty());
  EXPECT_EQ(w.view.storeNote, note);  // the store's line again

  w.services.searchPlaces = {};
  w.services.searchPlaces = [&w] { return std::vector<platform::StorePlace>{{w.home.Dir(), 8}}; };
  m.FindStores();  // the default answer: cancelled
  ASSERT_EQ(w.view.listPicks.size(), 1u);
  EXPECT_EQ(w.view.listPicks[0].headline, "1 store found:");
  EXPECT_EQ(m.DataDirectory(), w.store);
}

}  // namespace
}  // namespace qb::window

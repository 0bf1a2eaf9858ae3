// The work Go hands off the window's thread, and the window's close while work is at work: the
// check whether the data directory is only part of a store comes before the question and the run,
// the check of a written export after the run; Cancel and the close box during either end the
// window at once, and a close stops and waits for every thread still at work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs.h"
#include "window/threaded_tasks.h"
#include "window/window_fixture.h"
#include "window/window_texts.h"

namespace qb::window {
namespace {

using testing::kSep;
using testing::Notes;
using testing::Window;

// A store whose "long-term" collection holds a collection folder of its own, its counts done.
struct CheckWindow : Window {
  CheckWindow() {
    fixtures::WriteCollection(store + "/long-term/Recipes/", Notes(1));
    backgroundTasks = true;
  }
  std::string Part() const { return store + kSep + "long-term"; }
  WindowModel& Ready(const std::string& dataDir) {
    WindowModel& m = StartReady(ExportFile());
    m.EditDataDirectory(dataDir);
    tasks.RunAll();  // the line under the import path box counted
    return m;
  }
};

struct GoCase {
  const char* name;
  bool part;   // the data directory is part of the store, else the whole store
  bool asked;  // the question comes after the check
  bool runs;
  const char* summary;  // what the run's summary begins with
};

class WindowGoChecksFirst : public ::testing::TestWithParam<GoCase> {};

TEST_P(WindowGoChecksFirst, ThenAsksOrRuns) {
  const GoCase& c = GetParam();
  CheckWindow w;
  WindowModel& m = w.Ready(c.part ? w.Part() : w.store);
  const std::string note = w.view.storeNote;
  ASSERT_TRUE(note.starts_with(c.part ? "1 collection, 1 clip" : "3 collections, 6 clips")) << note;
  w.view.answerChoice = [](const testing::FakeView::Choice&) { return std::size_t{1}; };

  m.Go();
  // Checked off the window's thread: nothing asked or run yet, the line says so, Go waits.
  ASSERT_EQ(w.tasks.Waiting(), 1u);
  EXPECT_TRUE(m.CheckInProgress());
  EXPECT_TRUE(w.view.choices.empty());
  EXPECT_FALSE(m.RunInProgress());
  EXPECT_EQ(w.view.storeNote, kCheckingPartOfStoreText);
  EXPECT_FALSE(w.view.enabled.at(Button::Go));
  m.Go();  // a second Go starts nothing
  EXPECT_EQ(w.tasks.Waiting(), 1u);
  w.tasks.RunAll();
  EXPECT_FALSE(m.CheckInProgress());
  EXPECT_EQ(w.view.choices.size(), c.asked ? 1u : 0u);
  EXPECT_EQ(platform::FileExists(w.ExportFile()), c.runs);
  EXPECT_TRUE(w.view.log.back().starts_with(c.summary)) << w.view.log.back();
  EXPECT_TRUE(w.view.enabled.at(Button::Go));
  EXPECT_EQ(w.view.storeNote, note);  // the store's line again
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowGoChecksFirst,
                         ::testing::Values(GoCase{"part", true, true, true, "Exported 1 clip"},
                                           GoCase{"whole", false, false, true,
                                                  "Exported 6 clips in 3 collections"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The path in the box when the check ends is the one run: one changed meanwhile is checked anew.
TEST(WindowGoChecksFirst, APathChangedDuringTheCheckIsCheckedAgain) {
  CheckWindow w;
  WindowModel& m = w.Ready(w.Part());
  m.Go();
  m.EditDataDirectory(w.store);
  w.tasks.RunWork();  // the part's check
  w.tasks.RunFinished();
  EXPECT_TRUE(m.CheckInProgress());  // the store's follows
  EXPECT_TRUE(w.view.choices.empty());
  w.tasks.RunAll();
  EXPECT_TRUE(w.view.choices.empty());  // the whole store: nothing to ask
  EXPECT_TRUE(w.view.log.back().starts_with("Exported 6 clips in 3 collections"))
      << w.view.log.back();
}

// Cancel (and Escape) and the close box while it checks: the window closes without a question,
// the check is asked to stop, and what it finds afterwards shows nothing and runs nothing.
TEST(WindowGoChecksFirst, CancelOrCloseDuringTheCheckEndsTheWindowAndNothingFollows) {
  for (const bool byCancel : {true, false}) {
    SCOPED_TRACE(byCancel ? "Cancel" : "close box");
    CheckWindow w;
    WindowModel& m = w.Ready(w.Part());
    m.Go();
    ASSERT_TRUE(m.CheckInProgress());
    if (byCancel) {
      m.Cancel();
      EXPECT_TRUE(w.view.closed);
    } else {
      EXPECT_TRUE(m.CloseRequested());
    }
    EXPECT_TRUE(w.view.questions.empty());
    EXPECT_TRUE(w.tasks.Ended());
    EXPECT_FALSE(m.CheckInProgress());
    w.tasks.RunAll();  // the check's thread ends: it saw the stop
    w.tasks.RunFinished();
    EXPECT_TRUE(w.view.choices.empty());
    EXPECT_FALSE(m.LastOutcome().has_value());
    EXPECT_FALSE(platform::FileExists(w.ExportFile()));
  }
}

// With the option on, the export is read back off the window's thread: its line says so after
// the summary, the bar stays full and Done enabled, Go waits; the result takes the line's place.
TEST(WindowExportCheck, IsCheckedOffTheWindowsThreadAndItsResultTakesTheLinesPlace) {
  CheckWindow w;
  WindowModel& m = w.Ready(w.store);
  m.SetCheckExport(true);
  m.Go();
  w.tasks.RunWork();  // the part-of-store check, then the run
  w.tasks.RunFinished();
  ASSERT_EQ(m.LastOutcome(), RunOutcome::Written);
  ASSERT_EQ(w.tasks.Waiting(), 1u);
  EXPECT_TRUE(m.CheckInProgress());
  EXPECT_FALSE(m.RunInProgress());
  ASSERT_GE(w.view.log.size(), 2u);
  const std::string summary = "Exported 6 clips in 3 collections to \"" + w.ExportFile() + "\".";
  EXPECT_EQ(w.view.log[w.view.log.size() - 2], summary);
  EXPECT_EQ(w.view.log.back(), kCheckingExportText);
  EXPECT_EQ(w.view.progress, 100);
  EXPECT_TRUE(w.view.enabled.at(Button::Done));
  EXPECT_TRUE(w.view.visible.at(Button::OpenExportDir));
  EXPECT_FALSE(w.view.enabled.at(Button::Go));
  m.Go();  // nothing while it checks
  EXPECT_EQ(w.tasks.Waiting(), 1u);

  w.tasks.RunAll();
  EXPECT_FALSE(m.CheckInProgress());
  EXPECT_EQ(w.view.log[w.view.log.size() - 2], summary);
  EXPECT_EQ(w.view.log.back(), "Verified: 3 collections, 6 clips, 6 items, 0 images");
  EXPECT_TRUE(w.view.warnings.empty());
  EXPECT_TRUE(w.view.enabled.at(Button::Go));
  EXPECT_EQ(w.view.progress, 100);
}

// The export is written: closing while it is read back asks nothing, and the check stops.
TEST(WindowExportCheck, ClosingWhileItChecksAsksNothingAndStopsIt) {
  CheckWindow w;
  WindowModel& m = w.Ready(w.store);
  m.SetCheckExport(true);
  m.Go();
  w.tasks.RunWork();
  w.tasks.RunFinished();
  ASSERT_TRUE(m.CheckInProgress());
  EXPECT_TRUE(m.CloseRequested());
  EXPECT_TRUE(w.view.questions.empty());
  EXPECT_TRUE(w.tasks.Ended());
  w.tasks.RunAll();
  EXPECT_EQ(w.view.log.back(), kCheckingExportText);  // nothing more was shown
  EXPECT_TRUE(w.view.warnings.empty());
  EXPECT_TRUE(platform::FileExists(w.ExportFile()));
}

// Real threads: the model's tasks through a ThreadedTasks, each work counted while it works and
// held at its first post until the stop is asked for, so it is surely at work when the window
// closes.
class HeldTasks final : public BackgroundTasks {
 public:
  HeldTasks() : tasks_([] {}) {}  // the test never runs what the tasks hand over
  void Start(std::chrono::milliseconds delay, Work work) override {
    tasks_.Start(delay,
                 [this, work = std::move(work)](const Post& post, const std::stop_token& stop) {
                   ++working;
                   const Post held = [this, &post, &stop](Finish f) {
                     {
                       std::unique_lock lock(mutex_);
                       ++posted_;
                       changed_.notify_all();
                     }
                     // Until the window closes (looked at, as the works do: a stop callback
                     // hangs under the Windows build's thread library).
                     while (!stop.stop_requested())
                       std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     post(std::move(f));
                   };
                   Finish end = work(held, stop);
                   --working;
                   return end;
                 });
  }
  void EndAll() override { tasks_.EndAll(); }
  // Waits until a work has posted (is at work).
  bool WaitForPost() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return posted_ > 0; });
  }
  std::atomic<int> working{0};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int posted_ = 0;
  ThreadedTasks tasks_;
};

TEST(WindowClose, StopsTheCountAndTheSearchAtWorkAndWaitsForThem) {
  for (const bool search : {false, true}) {
    SCOPED_TRACE(search ? "search" : "count");
    HeldTasks held;  // outlives the model, which ends its tasks when destroyed
    Window w;
    w.otherTasks = &held;
    WindowModel& m = w.Start();
    if (search) {
      m.FindStores();
    } else {
      m.EditDataDirectory(w.store);  // counted after its delay; it posts "Counting ..." first
    }
    ASSERT_TRUE(held.WaitForPost());
    EXPECT_EQ(held.working, 1);
    EXPECT_TRUE(m.CloseRequested());
    EXPECT_EQ(held.working, 0);  // stopped and joined before the close returned
    EXPECT_FALSE(m.SearchInProgress());
  }
}

}  // namespace
}  // namespace qb::window

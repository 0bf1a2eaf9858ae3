// The window's background tasks on real threads: what a task posts and returns runs on the
// thread that calls RunFinished, in order, after a wake; ending the tasks asks each to stop and
// waits for it, so no thread outlives them, and what a task returns then is dropped unrun.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "window/threaded_tasks.h"

namespace qb::window {
namespace {

// A flag a thread raises and another waits for.
class Signal {
 public:
  void Raise() {
    const std::lock_guard lock(mutex_);
    raised_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

TEST(ThreadedTasks, WhatATaskPostsAndReturnsRunsWhereRunFinishedIsCalledInOrder) {
  auto wakes = std::make_shared<Signal>();
  ThreadedTasks tasks([wakes] { wakes->Raise(); });
  const std::thread::id here = std::this_thread::get_id();
  std::vector<std::string> ran;
  std::thread::id workedOn;
  Signal returned;
  tasks.Start(std::chrono::milliseconds(1),
              [&](const BackgroundTasks::Post& post, const std::stop_token&) {
                workedOn = std::this_thread::get_id();
                post([&ran, here] {
                  ran.push_back(std::this_thread::get_id() == here ? "post" : "elsewhere");
                });
                returned.Raise();
                return BackgroundTasks::Finish([&ran, here] {
                  ran.push_back(std::this_thread::get_id() == here ? "end" : "elsewhere");
                });
              });
  returned.Wait();
  wakes->Wait();
  EXPECT_NE(workedOn, here);
  // The end is handed over just after the work returns: run what is there until both have run.
  while (ran.size() < 2) {
    tasks.RunFinished();
    std::this_thread::yield();
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"post", "end"}));
}

// The work is at work when the tasks end: it is asked to stop, and the end waits until it has
// returned; what it returns is dropped unrun, and it wakes nothing.
TEST(ThreadedTasks, EndingTheTasksStopsTheWorkAndWaitsForItsEnd) {
  for (const bool byDestructor : {false, true}) {
    SCOPED_TRACE(byDestructor ? "destroyed" : "EndAll");
    auto wakes = std::make_shared<std::atomic<int>>(0);
    Signal started, dropped;
    std::atomic<bool> stopSeen{false}, returned{false}, endRan{false};
    {
      ThreadedTasks tasks([wakes] { ++*wakes; });
      tasks.Start(std::chrono::milliseconds(0),
                  [&](const BackgroundTasks::Post&, const std::stop_token& stop) {
                    started.Raise();
                    while (!stop.stop_requested())  // the window closes meanwhile
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    stopSeen = stop.stop_requested();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    // The end holds this; it is let go once the end is dropped.
                    std::shared_ptr<void> watch(nullptr, [&dropped](void*) { dropped.Raise(); });
                    returned = true;
                    return BackgroundTasks::Finish([&endRan, watch] { endRan = true; });
                  });
      started.Wait();
      EXPECT_EQ(tasks.Threads(), 1u);
      if (!byDestructor) {
        tasks.EndAll();
        EXPECT_TRUE(returned);  // waited for
        EXPECT_EQ(tasks.Threads(), 0u);
        tasks.RunFinished();
        tasks.EndAll();  // once more: nothing left to end
      }
    }
    EXPECT_TRUE(returned);
    EXPECT_TRUE(stopSeen);
    dropped.Wait();
    EXPECT_EQ(*wakes, 0);
    EXPECT_FALSE(endRan);
  }
}

// A task still waiting out its delay (here an hour) ends at once, unworked, and one started
// after the end never works.
TEST(ThreadedTasks, ATaskInItsDelayEndsAtOnceAndNoneStartsAfterTheEnd) {
  std::atomic<int> worked{0};
  const BackgroundTasks::Work work = [&worked](const BackgroundTasks::Post&,
                                               const std::stop_token&) {
    ++worked;
    return BackgroundTasks::Finish();
  };
  ThreadedTasks tasks([] {});
  tasks.Start(std::chrono::hours(1), work);
  tasks.EndAll();
  EXPECT_EQ(tasks.Threads(), 0u);
  tasks.Start(std::chrono::milliseconds(0), work);
  EXPECT_EQ(tasks.Threads(), 0u);
  EXPECT_EQ(worked, 0);
}

// The threads of tasks that have ended are joined as the next task starts, so a window that
// counts its store at each key typed keeps only the threads at work.
TEST(ThreadedTasks, TheThreadsOfEndedTasksAreJoinedWhenTheNextStarts) {
  ThreadedTasks tasks([] {});
  const BackgroundTasks::Work nothing = [](const BackgroundTasks::Post&, const std::stop_token&) {
    return BackgroundTasks::Finish();
  };
  tasks.Start(std::chrono::milliseconds(0), nothing);
  // Each start joins those that have ended: soon only the newest is left.
  std::size_t threads = 0;
  for (int i = 0; i < 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tasks.Start(std::chrono::milliseconds(0), nothing);
    threads = tasks.Threads();
    if (threads == 1) break;
  }
  EXPECT_EQ(threads, 1u);
}

}  // namespace
}  // namespace qb::window

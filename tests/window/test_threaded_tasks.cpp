// The window's background tasks on real threads: what a task posts and returns runs on the
// thread that calls RunFinished, in order, after a wake; once the tasks are gone, a task still
// working wakes nothing and what it returns is dropped unrun.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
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
  tasks.Start(std::chrono::milliseconds(1), [&](const BackgroundTasks::Post& post) {
    workedOn = std::this_thread::get_id();
    post(
        [&ran, here] { ran.push_back(std::this_thread::get_id() == here ? "post" : "elsewhere"); });
    returned.Raise();
    return BackgroundTasks::Finish(
        [&ran, here] { ran.push_back(std::this_thread::get_id() == here ? "end" : "elsewhere"); });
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

TEST(ThreadedTasks, ATaskThatOutlivesTheTasksWakesNothingAndItsEndIsDroppedUnrun) {
  auto wakes = std::make_shared<int>(0);
  Signal started, release, dropped;
  bool endRan = false;
  {
    ThreadedTasks tasks([wakes] { ++*wakes; });
    tasks.Start(std::chrono::milliseconds(0), [&](const BackgroundTasks::Post&) {
      started.Raise();
      release.Wait();  // the window closes meanwhile
      // The end holds this; it is let go once the end is dropped.
      std::shared_ptr<void> watch(nullptr, [&dropped](void*) { dropped.Raise(); });
      return BackgroundTasks::Finish([&endRan, watch] { endRan = true; });
    });
    started.Wait();
  }  // destroyed while the task works: returns at once
  release.Raise();
  dropped.Wait();
  EXPECT_EQ(*wakes, 0);
  EXPECT_FALSE(endRan);
}

}  // namespace
}  // namespace qb::window

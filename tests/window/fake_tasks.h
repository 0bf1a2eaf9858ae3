// Background tasks for the model's tests: each task waits, with its delay, until the test runs it
// (on the test's thread); what it posts waits too, so a test can change the path in between.
// EndAll asks for the stop and drops what waits for the window's thread; a task's work the test
// runs afterwards sees the stop, as a thread still at work would, and nothing it hands over runs.
#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <stop_token>
#include <utility>
#include <vector>

#include "window/background_tasks.h"

namespace qb::window::testing {

class FakeTasks final : public BackgroundTasks {
 public:
  std::vector<std::chrono::milliseconds> delays;  // of each task started
  int endings = 0;                                // the calls of EndAll

  void Start(std::chrono::milliseconds delay, Work work) override {
    delays.push_back(delay);
    waiting_.push_back(std::move(work));
  }
  void EndAll() override {
    ++endings;
    stop_.request_stop();
    finished_.clear();
  }
  std::size_t Waiting() const { return waiting_.size(); }
  bool Ended() const { return stop_.stop_requested(); }

  // Runs the oldest task's work; its posts and its end wait for RunFinished.
  void RunWork() {
    Work work = std::move(waiting_.front());
    waiting_.pop_front();
    Finish end = work(
        [this](Finish f) {
          if (!Ended()) finished_.push_back(std::move(f));
        },
        stop_.get_token());
    if (!Ended()) finished_.push_back(std::move(end));
  }
  // What the window's thread would run next, in order.
  void RunFinished() {
    while (!finished_.empty()) {
      Finish f = std::move(finished_.front());
      finished_.pop_front();
      if (f) f();
    }
  }
  // Every task to its end, those they start too.
  void RunAll() {
    while (!waiting_.empty()) {
      RunWork();
      RunFinished();
    }
  }

 private:
  std::deque<Work> waiting_;
  std::deque<Finish> finished_;
  std::stop_source stop_;
};

}  // namespace qb::window::testing

// The window's background tasks on threads of their own: each task sleeps its delay and works on a
// detached thread, and what it posts or returns waits in a queue for the window's thread, which is
// woken to run it (RunFinished). Once the tasks are destroyed nothing more is queued or woken, and
// a thread still working ends on its own: closing the window never waits for it.
#pragma once
#include <memory>

#include "window/background_tasks.h"

namespace qb::window {

class ThreadedTasks final : public BackgroundTasks {
 public:
  // wake: asks the window's thread to call RunFinished soon; called from the tasks' threads, so
  // it only posts (a queued call, a window message).
  explicit ThreadedTasks(std::function<void()> wake);
  ~ThreadedTasks() override;
  ThreadedTasks(const ThreadedTasks&) = delete;
  ThreadedTasks& operator=(const ThreadedTasks&) = delete;

  void Start(std::chrono::milliseconds delay, Work work) override;

  // On the window's thread: runs what the tasks have handed over, in the order they did.
  void RunFinished();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace qb::window

// The window's background tasks on threads of their own: each task waits out its delay and works
// on a thread, and what it posts or returns waits in a queue for the window's thread, which is
// woken to run it (RunFinished). The threads are the tasks' own: EndAll (and the destructor) asks
// each to stop and joins it, so none outlives the window; one still waiting out its delay ends at
// once. A thread that has ended is joined when the next task starts.
#pragma once
#include <list>
#include <memory>
#include <thread>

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
  void EndAll() override;

  // On the window's thread: runs what the tasks have handed over, in the order they did.
  void RunFinished();
  // The threads started and not yet joined (ended or not).
  std::size_t Threads() const { return threads_.size(); }

 private:
  struct Shared;
  struct Task;
  std::shared_ptr<Shared> shared_;
  std::list<Task> threads_;
};

}  // namespace qb::window

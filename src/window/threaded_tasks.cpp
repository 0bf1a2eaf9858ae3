#include "window/threaded_tasks.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace qb::window {

struct ThreadedTasks::Shared {
  std::mutex mutex;
  // A task's delay, cut short when the tasks end. Not a wait on the stop token: its stop
  // callback hangs under the Windows build's thread library.
  std::condition_variable delays;
  bool alive = true;  // false once the tasks have ended: nothing more is queued or woken
  std::function<void()> wake;
  std::deque<Finish> finished;

  // Queues the function and wakes the window's thread, unless the tasks have ended. The wake is
  // made under the lock, so it never runs after EndAll has returned.
  void Hand(Finish f) {
    if (!f) return;
    const std::lock_guard lock(mutex);
    if (!alive) return;
    finished.push_back(std::move(f));
    wake();
  }
  // Waits out the delay: true when it passed, false when the tasks ended first.
  bool Wait(std::chrono::milliseconds delay, const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    return !delays.wait_for(lock, delay, [this] { return !alive; }) && !stop.stop_requested();
  }
};

struct ThreadedTasks::Task {
  std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
  std::jthread thread;
};

ThreadedTasks::ThreadedTasks(std::function<void()> wake) : shared_(std::make_shared<Shared>()) {
  shared_->wake = std::move(wake);
}

ThreadedTasks::~ThreadedTasks() { EndAll(); }

void ThreadedTasks::Start(std::chrono::milliseconds delay, Work work) {
  {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->alive) return;
  }
  // The threads that have ended are joined (at once) and forgotten.
  threads_.remove_if([](const Task& t) { return t.ended->load(); });
  Task& task = threads_.emplace_back();
  task.thread = std::jthread([shared = shared_, ended = task.ended, delay,
                              work = std::move(work)](const std::stop_token& stop) {
    if (shared->Wait(delay, stop)) {
      const Post post = [shared](Finish f) { shared->Hand(std::move(f)); };
      try {
        Finish end = work(post, stop);
        if (!stop.stop_requested()) shared->Hand(std::move(end));
      } catch (...) {
        // The work only reads; one that fails shows nothing, as a folder that cannot be read.
      }
    }
    ended->store(true);
  });
}

void ThreadedTasks::EndAll() {
  std::deque<Finish> dropped;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->alive = false;
    dropped.swap(shared_->finished);
  }
  for (Task& t : threads_) t.thread.request_stop();
  shared_->delays.notify_all();  // alive was cleared under the lock: no waiter misses it
  threads_.clear();              // each joined
  // What the tasks handed over goes after the threads, outside the lock.
}

void ThreadedTasks::RunFinished() {
  const std::shared_ptr<Shared> shared = shared_;  // a Finish may end the window, and these tasks
  for (;;) {
    Finish next;
    {
      const std::lock_guard lock(shared->mutex);
      if (!shared->alive || shared->finished.empty()) return;
      next = std::move(shared->finished.front());
      shared->finished.pop_front();
    }
    next();  // may start more tasks, or open a dialog that lets more arrive
  }
}

}  // namespace qb::window

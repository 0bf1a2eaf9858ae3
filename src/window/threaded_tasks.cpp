#include "window/threaded_tasks.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace qb::window {

struct ThreadedTasks::Shared {
  std::mutex mutex;
  bool alive = true;  // false once the tasks are destroyed: nothing more is queued or woken
  std::function<void()> wake;
  std::deque<Finish> finished;

  // Queues the function and wakes the window's thread, unless the tasks have ended. The wake is
  // made under the lock, so it never runs after the destructor has returned.
  void Hand(Finish f) {
    if (!f) return;
    const std::lock_guard lock(mutex);
    if (!alive) return;
    finished.push_back(std::move(f));
    wake();
  }
  bool Alive() {
    const std::lock_guard lock(mutex);
    return alive;
  }
};

ThreadedTasks::ThreadedTasks(std::function<void()> wake) : shared_(std::make_shared<Shared>()) {
  shared_->wake = std::move(wake);
}

ThreadedTasks::~ThreadedTasks() {
  const std::lock_guard lock(shared_->mutex);
  shared_->alive = false;
  shared_->finished.clear();
}

void ThreadedTasks::Start(std::chrono::milliseconds delay, Work work) {
  std::thread([shared = shared_, delay, work = std::move(work)] {
    std::this_thread::sleep_for(delay);
    if (!shared->Alive()) return;
    const Post post = [shared](Finish f) { shared->Hand(std::move(f)); };
    try {
      shared->Hand(work(post));
    } catch (...) {
      // The work only reads; one that fails shows nothing, as a folder that cannot be read.
    }
  }).detach();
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

// What the window hands off its own thread: work that may take a while (a store counted, stores
// searched for), started after a delay, whose end is shown on the window's thread. The model sees
// only this seam, so its tests run the work when they choose, without threads.
#pragma once
#include <chrono>
#include <functional>

namespace qb::window {

class BackgroundTasks {
 public:
  // Runs on the window's thread.
  using Finish = std::function<void()>;
  // Hands a Finish to the window's thread; safe to call from the work's thread.
  using Post = std::function<void(Finish)>;
  // Runs off the window's thread; what it returns (may be empty) runs on the window's thread.
  using Work = std::function<Finish(const Post& post)>;

  virtual ~BackgroundTasks() = default;

  // Starts `work` once `delay` has passed. Nothing it posts or returns runs once the tasks have
  // ended (the window is gone).
  virtual void Start(std::chrono::milliseconds delay, Work work) = 0;
};

// Runs the work at once on the calling thread, its posts and its end too: for a model without a
// window thread of its own.
class InlineTasks final : public BackgroundTasks {
 public:
  void Start(std::chrono::milliseconds delay, Work work) override;
};

}  // namespace qb::window

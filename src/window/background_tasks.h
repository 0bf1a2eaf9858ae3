// What the window hands off its own thread: work that may take a while (a store counted, stores
// searched for, the question before a run, the check of a written export), started after a delay,
// whose end is shown on the window's thread. The model sees only this seam, so its tests run the
// work when they choose, without threads.
#pragma once
#include <chrono>
#include <functional>
#include <stop_token>

namespace qb::window {

class BackgroundTasks {
 public:
  // Runs on the window's thread.
  using Finish = std::function<void()>;
  // Hands a Finish to the window's thread; safe to call from the work's thread.
  using Post = std::function<void(Finish)>;
  // Runs off the window's thread; what it returns (may be empty) runs on the window's thread. The
  // work looks at `stop` between its steps and, once a stop is asked for, ends soon: what it then
  // returns is never run.
  using Work = std::function<Finish(const Post& post, const std::stop_token& stop)>;

  virtual ~BackgroundTasks() = default;

  // Starts `work` once `delay` has passed.
  virtual void Start(std::chrono::milliseconds delay, Work work) = 0;
  // On the window's thread, as it closes: asks every task to stop, waits until each has ended
  // (one still in its delay ends at once), and drops what they posted or returned; a task started
  // afterwards never works. Ending the tasks twice is ending them once.
  virtual void EndAll() = 0;
};

// Runs the work at once on the calling thread, its posts and its end too: for a model without a
// window thread of its own.
class InlineTasks final : public BackgroundTasks {
 public:
  void Start(std::chrono::milliseconds delay, Work work) override;
  void EndAll() override { ended_ = true; }

 private:
  bool ended_ = false;
};

}  // namespace qb::window

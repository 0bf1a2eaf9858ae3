// Ctrl-C and termination requests turned into a flag the run polls.
#pragma once
#include <atomic>
#include <memory>

namespace qb::platform {

// While it lives, an interrupt (SIGINT, SIGTERM; Ctrl-C or Ctrl-Break on Windows) sets the flag
// instead of ending the process. Create it before any other thread is started.
class InterruptWatcher {
 public:
  explicit InterruptWatcher(std::atomic<bool>& flag);
  ~InterruptWatcher();
  InterruptWatcher(const InterruptWatcher&) = delete;
  InterruptWatcher& operator=(const InterruptWatcher&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb::platform

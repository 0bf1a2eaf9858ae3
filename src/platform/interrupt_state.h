// What the interrupt watcher of either system keeps of the signals taken: the first one, the
// run's flag, and the files to remove when the process has to end at once.
#pragma once
#include <atomic>
#include <cstdlib>

#include "platform/exit_cleanup.h"

namespace qb::platform {

struct InterruptState {
  std::atomic<int> signal{0};
  std::atomic<bool>* flag = nullptr;
  FilesLeftBehind* leftBehind = nullptr;

  // Keeps the first signal and asks the run to stop.
  void Take(int sig) {
    int none = 0;
    signal.compare_exchange_strong(none, sig);
    flag->store(true);
  }
  // Ends the process with 128 + the signal, without running anything else of it.
  [[noreturn]] void EndNow() {
    if (leftBehind != nullptr) leftBehind->RemoveAll();
    std::_Exit(128 + signal.load());
  }
};

}  // namespace qb::platform

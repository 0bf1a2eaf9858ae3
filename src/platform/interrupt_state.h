// What the interrupt watcher of either system keeps of the signals taken: the first one, the
// run's flag, and the files to remove when the process has to end at once.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/exit_cleanup.h"

namespace qb::platform {

// Writes text to standard error without the C library's stream (whose lock the program's own
// thread may hold); on POSIX it gives up when the error output takes nothing within a moment.
void WriteStandardErrorNow(const std::string& text);

struct InterruptState {
  enum Told { kNotTold, kTelling, kTold };

  std::atomic<int> signal{0};
  std::atomic<bool>* flag = nullptr;
  FilesLeftBehind* leftBehind = nullptr;
  std::string stopMessage;  // set before any signal can come
  std::atomic<int> told{kNotTold};

  // Keeps the first signal and asks the run to stop.
  void Take(int sig) {
    int none = 0;
    signal.compare_exchange_strong(none, sig);
    flag->store(true);
  }
  // Whether the caller is the one to tell the stop's message (the first to ask); the other then
  // waits for kTold.
  bool ClaimTelling() {
    int none = kNotTold;
    return told.compare_exchange_strong(none, kTelling);
  }
  // Ends the process with 128 + the signal, without running anything else of it; the stop's
  // message is told first unless the program told it already (while it is telling it, the end
  // waits a moment for the line to be out).
  [[noreturn]] void EndNow() {
    if (leftBehind != nullptr) leftBehind->RemoveAll();
    if (ClaimTelling()) {
      if (!stopMessage.empty()) WriteStandardErrorNow(stopMessage);
    } else {
      for (int i = 0; i < 50 && told.load() != kTold; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    std::_Exit(128 + signal.load());
  }
};

}  // namespace qb::platform

// The signals that end a run (Ctrl-C, termination, hang-up, quit, a broken pipe) turned into a
// flag the run polls, with a deadline after which the process ends anyway.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/exit_cleanup.h"

namespace qb::platform {

// The number of the broken-pipe signal, for a shell that notices its output has gone.
inline constexpr int kBrokenPipeSignal = 13;

// While it lives, a signal that ends a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE; Ctrl-C,
// Ctrl-Break and the console's close on Windows) sets the flag instead of ending the process. The
// program then has kGraceMilliseconds to end by itself; if it has not, the watcher removes the
// files left behind (the list given, if any) and ends the process with 128 + the signal's number. A
// second signal ends it at once. Create it before any other thread is started.
class InterruptWatcher {
 public:
  static constexpr int kGraceMilliseconds = 750;

  explicit InterruptWatcher(std::atomic<bool>& flag, FilesLeftBehind* leftBehind = nullptr);
  ~InterruptWatcher();
  InterruptWatcher(const InterruptWatcher&) = delete;
  InterruptWatcher& operator=(const InterruptWatcher&) = delete;

  // Asks for the stop as the signal would (a shell whose output pipe has closed).
  void Request(int signal);
  // The message a stopped run ends with, told on standard error exactly once: by TellStop once
  // the program has stopped its run, or by the watcher as it ends a program that has not (the
  // deadline, a second signal). Set it before the run starts.
  void SetStopMessage(std::string text);
  // Calls tell, which writes the stop's message, unless the watcher has told it already (the
  // process is then ending); while tell runs, the watcher's end waits a moment for it.
  void TellStop(const std::function<void()>& tell);
  // The first signal taken, 0 while none has come.
  int Signal() const;
  // 128 + Signal(), the status a program ended by the signal reports (130 for Ctrl-C).
  int ExitStatus() const { return 128 + Signal(); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb::platform

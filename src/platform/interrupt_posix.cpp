#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/interrupt.h"
#include "platform/interrupt_state.h"

namespace qb::platform {

// A pipe or terminal that takes nothing within 100 ms is left alone: the process is ending.
void WriteStandardErrorNow(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (poll(&out, 1, 100) <= 0 || (out.revents & POLLOUT) == 0) return;
    const ssize_t n = write(STDERR_FILENO, text.data() + at, text.size() - at);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

// The signals are blocked in every thread and taken by one watcher thread with sigtimedwait, so
// no handler and no global are needed. A broken pipe raised by a write goes to the writing thread
// and stays pending there; the shell notices the failed write and calls Request. The watcher's end
// is told to it by a real-time signal sent to that thread alone, so that the program does not wait
// for the wait's tick to run out when it ends.
struct InterruptWatcher::Impl : InterruptState {
  sigset_t set{};
  sigset_t previous{};
  std::atomic<bool> stop{false};
  int wake = SIGRTMIN;
  std::thread watcher;

  void Watch() {
    using Clock = std::chrono::steady_clock;
    const timespec tick{0, 50'000'000};  // 50 ms
    Clock::time_point deadline{};
    while (!stop.load()) {
      const int sig = sigtimedwait(&set, nullptr, &tick);
      if (sig == wake) continue;
      if (sig > 0 && signal.load() != 0 && deadline != Clock::time_point{})
        EndNow();  // a second one
      if (sig > 0) Take(sig);
      if (signal.load() == 0 || stop.load()) continue;
      if (deadline == Clock::time_point{})
        deadline = Clock::now() + std::chrono::milliseconds(kGraceMilliseconds);
      if (Clock::now() >= deadline) EndNow();
    }
  }
};

InterruptWatcher::InterruptWatcher(std::atomic<bool>& flag, FilesLeftBehind* leftBehind)
    : impl_(std::make_unique<Impl>()) {
  impl_->flag = &flag;
  impl_->leftBehind = leftBehind;
  sigemptyset(&impl_->set);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, impl_->wake})
    sigaddset(&impl_->set, sig);
  pthread_sigmask(SIG_BLOCK, &impl_->set, &impl_->previous);
  impl_->watcher = std::thread([this] { impl_->Watch(); });
}

InterruptWatcher::~InterruptWatcher() {
  impl_->stop.store(true);
  pthread_kill(impl_->watcher.native_handle(), impl_->wake);
  impl_->watcher.join();
  // What is still pending (a broken pipe of this thread's writes) is taken here, so that it does
  // not end the process by its default action once unblocked.
  const timespec now{0, 0};
  while (sigtimedwait(&impl_->set, nullptr, &now) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &impl_->previous, nullptr);
}

void InterruptWatcher::Request(int signal) { impl_->Take(signal); }

void InterruptWatcher::SetStopMessage(std::string text) { impl_->stopMessage = std::move(text); }

void InterruptWatcher::TellStop(const std::function<void()>& tell) {
  if (!impl_->ClaimTelling()) return;
  tell();
  impl_->told.store(InterruptState::kTold);
}

int InterruptWatcher::Signal() const { return impl_->signal.load(); }

}  // namespace qb::platform

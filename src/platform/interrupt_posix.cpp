#include <pthread.h>
#include <signal.h>

#include <ctime>
#include <thread>

#include "platform/interrupt.h"

namespace qb::platform {

// The signals are blocked in every thread and taken by one watcher thread with sigtimedwait, so
// no handler and no global are needed.
struct InterruptWatcher::Impl {
  sigset_t set{};
  sigset_t previous{};
  std::atomic<bool> stop{false};
  std::thread watcher;
};

InterruptWatcher::InterruptWatcher(std::atomic<bool>& flag) : impl_(std::make_unique<Impl>()) {
  sigemptyset(&impl_->set);
  sigaddset(&impl_->set, SIGINT);
  sigaddset(&impl_->set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &impl_->set, &impl_->previous);
  impl_->watcher = std::thread([this, &flag] {
    const timespec tick{0, 100 * 1000 * 1000};
    while (!impl_->stop.load()) {
      if (sigtimedwait(&impl_->set, nullptr, &tick) > 0) flag.store(true);
    }
  });
}

InterruptWatcher::~InterruptWatcher() {
  impl_->stop.store(true);
  impl_->watcher.join();
  pthread_sigmask(SIG_SETMASK, &impl_->previous, nullptr);
}

}  // namespace qb::platform

#include "export/running_sync.h"

namespace qb {

RunningSync::RunningSync(TempFile& file) : file_(file), thread_([this] { Loop(); }) {}

RunningSync::~RunningSync() {
  Stop();
  thread_.join();
}

void RunningSync::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
  }
  wake_.notify_one();
  flushed_.notify_all();
}

void RunningSync::Written(std::int64_t total) {
  std::unique_lock<std::mutex> guard(lock_);
  written_ = total;
  wake_.notify_one();
  flushed_.wait(guard, [this] { return stop_ || failed_ || written_ - done_ <= kMostAhead; });
}

void RunningSync::Loop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    wake_.wait(guard, [this] { return stop_ || written_ > started_; });
    if (stop_) return;
    const std::int64_t upTo = written_;
    started_ = upTo;
    guard.unlock();
    const bool flushed = file_.SyncSoFar();
    guard.lock();
    done_ = upTo;
    if (!flushed) {
      failed_ = true;
      flushed_.notify_all();
      return;
    }
    flushed_.notify_all();
  }
}

}  // namespace qb

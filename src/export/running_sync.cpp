/*
 * Runs the flushes on one thread and holds the writer back through counters guarded by lock_.
 * Written raises written_ and wakes Loop, which flushes with the lock released, then moves done_
 * up and wakes the writer.
 */
#include "export/running_sync.h"

#include <algorithm>
#include <utility>

namespace qb {

RunningSync::RunningSync(TempFile& file, Now now)
    : file_(file), now_(std::move(now)), thread_([this] { Loop(); }) {}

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

std::int64_t RunningSync::Ahead() const {
  std::lock_guard<std::mutex> guard(lock_);
  return ahead_;
}

void RunningSync::Written(std::int64_t total) {
  std::unique_lock<std::mutex> guard(lock_);
  written_ = total;
  wake_.notify_one();
  // A failed flush ends the wait too: Loop returns after it, so nothing would move done_ again.
  flushed_.wait(guard, [this] { return stop_ || failed_ || written_ - done_ <= ahead_; });
}

std::int64_t RunningSync::AheadFor(std::int64_t bytes, std::chrono::steady_clock::duration took) {
  const double seconds = std::chrono::duration<double>(took).count();
  if (seconds <= 0) return kMostAhead;
  const double ahead =
      static_cast<double>(bytes) / seconds * std::chrono::duration<double>(kFlushTime).count();
  // 32 MiB in one second give 16 MiB. The upper bound is tested before the cast, which a huge
  // double would overflow.
  return ahead >= static_cast<double>(kMostAhead)
             ? kMostAhead
             : std::max(kLeastAhead, static_cast<std::int64_t>(ahead));
}

void RunningSync::Loop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    wake_.wait(guard, [this] { return stop_ || written_ > started_; });
    if (stop_) return;
    // Bytes written during the flush are not counted as flushed; they leave written_ above
    // started_ and so bring on another round.
    const std::int64_t upTo = written_;
    started_ = upTo;
    guard.unlock();
    const auto begun = now_();
    const bool flushed = file_.SyncSoFar();
    const auto took = now_() - begun;
    guard.lock();
    ahead_ = AheadFor(upTo - done_, took);
    done_ = upTo;
    failed_ = !flushed;
    flushed_.notify_all();
    if (failed_) return;
  }
}

}  // namespace qb

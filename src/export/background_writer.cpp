/*
 * Chunks pass through a bounded queue to Loop, which writes them in order on its own thread and
 * reports the running byte total to the sync. lock_ guards the queue and the flags, but not the
 * write itself, so chunks can be queued meanwhile. A failed write is kept in error_, which
 * releases the waits in Enqueue and Finish.
 */
#include "export/background_writer.h"

namespace qb {

BackgroundWriter::BackgroundWriter(TempFile& file)
    : file_(file), sync_(file), thread_([this] { Loop(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  room_.notify_all();
  sync_.Stop();  // a write waiting for the device goes on at once
  thread_.join();
}

void BackgroundWriter::Enqueue(ChunkedBuffer::Chunk chunk) {
  {
    std::unique_lock<std::mutex> guard(lock_);
    room_.wait(guard, [this] { return queue_.size() < kMaxQueued || error_ || stop_; });
    if (error_ || stop_) return;  // the save will report it; nothing more is written
    queue_.push_back(std::move(chunk));
  }
  wake_.notify_one();
}

void BackgroundWriter::Finish() {
  std::unique_lock<std::mutex> guard(lock_);
  drained_.wait(guard, [this] { return (queue_.empty() && !busy_) || error_; });
  if (error_) std::rethrow_exception(error_);
}

void BackgroundWriter::Loop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    wake_.wait(guard, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    ChunkedBuffer::Chunk chunk = std::move(queue_.front());
    queue_.pop_front();
    // Set before the lock is released, or Finish would take the empty queue for done while this
    // chunk is still being written.
    busy_ = true;
    guard.unlock();
    room_.notify_one();
    std::exception_ptr failure;
    try {
      file_.Write(chunk.data.get(), chunk.size);
      // Only this thread touches the total, so it needs no lock.
      written_ += static_cast<std::int64_t>(chunk.size);
      sync_.Written(written_);
    } catch (...) {
      failure = std::current_exception();
    }
    chunk.data.reset();
    guard.lock();
    busy_ = false;
    if (failure) {
      error_ = failure;
      queue_.clear();
      room_.notify_all();
    }
    if (queue_.empty() || error_) drained_.notify_all();
  }
}

}  // namespace qb

// Writes filled chunks of the export text to the file on a thread of its own while the store is
// still being read, so reading and writing overlap and the chunks are freed once written. The
// queue is bounded: a producer faster than the disk waits, so memory stays bounded too.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "export/chunked_buffer.h"
#include "export/running_sync.h"
#include "export/temp_file.h"

namespace qb {

class BackgroundWriter {
 public:
  explicit BackgroundWriter(TempFile& file);  // the file outlives the writer
  ~BackgroundWriter();                        // stops without waiting for what is queued
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Chunks that may wait to be written; one more is being written meanwhile.
  static constexpr std::size_t kMaxQueued = 8;

  // Waits while kMaxQueued chunks wait already.
  void Enqueue(ChunkedBuffer::Chunk chunk);
  // Waits until everything queued is written; raises the first write error.
  void Finish();

 private:
  void Loop();

  TempFile& file_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::condition_variable room_;
  std::deque<ChunkedBuffer::Chunk> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  std::int64_t written_ = 0;  // bytes of every chunk written so far
  RunningSync sync_;          // made before the thread that tells it, ended after
  std::thread thread_;
};

}  // namespace qb

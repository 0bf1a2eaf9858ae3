// Keeps the device close behind the writing of a file: a thread of its own flushes what is written
// to the device while the writing goes on, so the flush at the commit has little left, and the
// writer waits when it runs more than kMostAhead bytes past the last flush that completed, so the
// system never holds much of the file unwritten (a stop waits for one short flush at most).
// Requests that come while a flush is under way are served by one flush after it.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "export/temp_file.h"

namespace qb {

class RunningSync {
 public:
  static constexpr std::int64_t kMostAhead = std::int64_t{64} << 20;

  explicit RunningSync(TempFile& file);  // the file outlives the sync
  ~RunningSync();                        // waits for a flush under way, not for one asked for
  RunningSync(const RunningSync&) = delete;
  RunningSync& operator=(const RunningSync&) = delete;

  // Tells how many bytes were written in all so far (a count that only grows) and asks for a
  // flush; waits while more than kMostAhead of them wait for one, until Stop.
  void Written(std::int64_t total);
  // Lets a Written that waits return at once, and every later one.
  void Stop();

 private:
  void Loop();

  TempFile& file_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::int64_t written_ = 0;
  std::int64_t started_ = 0;  // written_ when the last flush began
  std::int64_t done_ = 0;     // written_ when the last completed flush began
  bool stop_ = false;
  bool failed_ = false;  // a flush failed: the commit reports it, none is tried again
  std::thread thread_;
};

}  // namespace qb

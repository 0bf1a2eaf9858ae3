// Keeps the device close behind the writing of a file: a thread of its own flushes what is written
// to the device while the writing goes on, so the flush at the commit has little left, and the
// writer waits when it is too far ahead of the last flush that completed, so the system never
// holds much of the file unwritten and a stop waits for one short flush at most. How far is what
// the device took in half a second at its last flush, from 8 to 64 MiB: a slow stick gets little
// ahead, a fast disk never waits for its flushes. Requests that come while a flush is under way
// are served by one flush after it.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "export/temp_file.h"

namespace qb {

class RunningSync {
 public:
  using Now = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::int64_t kLeastAhead = std::int64_t{8} << 20;
  static constexpr std::int64_t kMostAhead = std::int64_t{64} << 20;
  static constexpr std::chrono::milliseconds kFlushTime{500};

  // The file outlives the sync; `now` times the flushes.
  explicit RunningSync(
      TempFile& file, Now now = [] { return std::chrono::steady_clock::now(); });
  ~RunningSync();  // waits for a flush under way, not for one asked for
  RunningSync(const RunningSync&) = delete;
  RunningSync& operator=(const RunningSync&) = delete;

  // Tells how many bytes were written in all so far (a count that only grows) and asks for a
  // flush; waits while more of them than Ahead() wait for one, until Stop.
  void Written(std::int64_t total);
  // Lets a Written that waits return at once, and every later one.
  void Stop();
  // How many written bytes may wait for a flush now.
  std::int64_t Ahead() const;

 private:
  void Loop();
  // What the device takes in kFlushTime at the rate of a flush of `bytes` that took `took`.
  static std::int64_t AheadFor(std::int64_t bytes, std::chrono::steady_clock::duration took);

  TempFile& file_;
  const Now now_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::int64_t written_ = 0;
  std::int64_t started_ = 0;  // written_ when the last flush began
  std::int64_t done_ = 0;     // written_ when the last completed flush began
  std::int64_t ahead_ = kLeastAhead;
  bool stop_ = false;
  bool failed_ = false;  // a flush failed: the commit reports it, none is tried again
  std::thread thread_;
};

}  // namespace qb

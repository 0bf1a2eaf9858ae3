// Starts the device writeback of a file being written, on a thread of its own: the system may hold
// the start back while the device is busy, and the thread that writes the file goes on meanwhile.
// Requests that come while one is under way are served by one start after it.
#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

#include "export/temp_file.h"

namespace qb {

class WritebackStarter {
 public:
  explicit WritebackStarter(TempFile& file);  // the file outlives the starter
  ~WritebackStarter();                        // waits for a start under way, not for the device
  WritebackStarter(const WritebackStarter&) = delete;
  WritebackStarter& operator=(const WritebackStarter&) = delete;

  // Asks for a start covering everything written so far; returns at once.
  void Request();

 private:
  void Loop();

  TempFile& file_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace qb

#include "export/writeback_starter.h"

namespace qb {

WritebackStarter::WritebackStarter(TempFile& file) : file_(file), thread_([this] { Loop(); }) {}

WritebackStarter::~WritebackStarter() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WritebackStarter::Request() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    requested_ = true;
  }
  wake_.notify_one();
}

void WritebackStarter::Loop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    wake_.wait(guard, [this] { return stop_ || requested_; });
    if (stop_) return;
    requested_ = false;
    guard.unlock();
    // A failed start changes nothing: the flush at the commit writes what is left and reports.
    file_.StartWriteback();
    guard.lock();
  }
}

}  // namespace qb

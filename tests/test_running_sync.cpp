// The flush that runs beside the writing: the writer waits for the device once it is too far
// ahead, and goes on at once when the run stops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "export/file_ops.h"
#include "export/running_sync.h"
#include "export/temp_file.h"
#include "fixtures/temp_dir.h"

namespace qb {
namespace {

using namespace std::chrono_literals;

// The system's operations, with each flush made while writing held until the test lets it go.
class HeldFlushes final : public FileOps {
 public:
  void Release() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      released_ = true;
    }
    wake_.notify_all();
  }
  int Flushes() const { return flushes_.load(); }

  std::FILE* CreateUnnamed(const std::string& folder) override { return real_.CreateUnnamed(folder); }
  std::FILE* Create(const std::string& path) override { return real_.Create(path); }
  std::int64_t Write(std::FILE* file, const char* data, std::size_t size) override {
    return real_.Write(file, data, size);
  }
  bool Truncate(std::FILE* file, std::int64_t size) override { return real_.Truncate(file, size); }
  bool SyncSoFar(std::FILE* file) override {
    ++flushes_;
    std::unique_lock<std::mutex> guard(lock_);
    wake_.wait(guard, [this] { return released_; });
    return real_.SyncSoFar(file);
  }
  bool Sync(std::FILE* file) override { return real_.Sync(file); }
  bool Name(std::FILE* file, const std::string& path) override { return real_.Name(file, path); }
  bool Close(std::FILE* file) override { return real_.Close(file); }
  bool Replace(const std::string& from, const std::string& to) override { return real_.Replace(from, to); }
  void Remove(const std::string& path) override { real_.Remove(path); }
  bool RemoveIfAbandoned(const std::string& path) override { return real_.RemoveIfAbandoned(path); }

 private:
  FileOps& real_ = SystemFileOps();
  std::mutex lock_;
  std::condition_variable wake_;
  bool released_ = false;
  std::atomic<int> flushes_{0};
};

TEST(RunningSync, AWriterTooFarAheadOfTheDeviceWaitsForTheFlush) {
  fixtures::TempDir tmp;
  HeldFlushes ops;
  TempFile file(tmp / "out.xml", ops);
  RunningSync sync(file);
  sync.Written(RunningSync::kMostAhead);  // just within reach: no wait
  std::future<void> ahead = std::async(std::launch::async, [&] { sync.Written(RunningSync::kMostAhead + 1); });
  EXPECT_EQ(ahead.wait_for(200ms), std::future_status::timeout);
  EXPECT_GE(ops.Flushes(), 1);
  ops.Release();  // the flush of the first kMostAhead bytes completes: one byte is ahead
  EXPECT_EQ(ahead.wait_for(10s), std::future_status::ready);
}

TEST(RunningSync, AStopLetsAWaitingWriterGoOnAtOnce) {
  fixtures::TempDir tmp;
  HeldFlushes ops;
  TempFile file(tmp / "out.xml", ops);
  {
    RunningSync sync(file);
    std::future<void> ahead = std::async(std::launch::async, [&] { sync.Written(2 * RunningSync::kMostAhead); });
    EXPECT_EQ(ahead.wait_for(200ms), std::future_status::timeout);
    sync.Stop();
    EXPECT_EQ(ahead.wait_for(10s), std::future_status::ready);
    ops.Release();  // the flush under way ends; the sync's end waits for it
  }
  EXPECT_EQ(ops.Flushes(), 1);  // none after the stop
}

}  // namespace
}  // namespace qb

// The flush that runs beside the writing: the writer waits for the device once it is too far
// ahead, how far follows the device's pace, and a stop lets the writer go on at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "export/file_ops.h"
#include "export/running_sync.h"
#include "export/temp_file.h"
#include "fixtures/temp_dir.h"

namespace qb {
namespace {

using namespace std::chrono_literals;

// The system's operations, with each flush made while writing held until the test lets it go,
// and a clock that the flushes move on by the time the test gives them.
class HeldFlushes final : public FileOps {
 public:
  void Release() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      released_ = true;
    }
    wake_.notify_all();
  }
  void FlushesTake(std::chrono::milliseconds took) { took_ = took.count(); }
  int Flushes() const { return flushes_.load(); }
  RunningSync::Now Clock() {
    return [this] {
      return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clockMs_.load()));
    };
  }

  bool SyncSoFar(std::FILE* file) override {
    std::unique_lock<std::mutex> guard(lock_);
    wake_.wait(guard, [this] { return released_; });
    clockMs_ += took_.load();
    ++flushes_;
    return FileOps::SyncSoFar(file);
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  bool released_ = false;
  std::atomic<int> flushes_{0};
  std::atomic<std::int64_t> took_{0};
  std::atomic<std::int64_t> clockMs_{0};
};

// Waits until the flushes counted reach `n` (the sync's thread sets the new bound just after).
void AwaitFlushes(const HeldFlushes& ops, int n) {
  for (int i = 0; i < 10000 && ops.Flushes() < n; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_GE(ops.Flushes(), n);
}

TEST(RunningSync, AWriterTooFarAheadOfTheDeviceWaitsForTheFlush) {
  fixtures::TempDir tmp;
  HeldFlushes ops;
  TempFile file(OpenExportTarget(tmp / "out.xml"), ops);
  RunningSync sync(file, ops.Clock());
  EXPECT_EQ(sync.Ahead(), RunningSync::kLeastAhead);  // before the device was timed
  sync.Written(RunningSync::kLeastAhead);             // just within reach: no wait
  std::future<void> ahead =
      std::async(std::launch::async, [&] { sync.Written(RunningSync::kLeastAhead + 1); });
  EXPECT_EQ(ahead.wait_for(200ms), std::future_status::timeout);
  ops.Release();  // the flush of the first bytes completes: one byte is ahead
  EXPECT_EQ(ahead.wait_for(10s), std::future_status::ready);
}

TEST(RunningSync, HowFarAheadFollowsWhatTheDeviceTakesInHalfASecond) {
  fixtures::TempDir tmp;
  HeldFlushes ops;
  ops.Release();
  TempFile file(OpenExportTarget(tmp / "out.xml"), ops);
  RunningSync sync(file, ops.Clock());
  struct Step {
    std::int64_t bytes;  // written before the flush
    int ms;              // what the flush takes
    std::int64_t ahead;  // the bound after it
  };
  const std::int64_t mib = std::int64_t{1} << 20;
  const Step steps[] = {
      {8 * mib, 10, RunningSync::kMostAhead},      // 800 MiB/s: never held back
      {8 * mib, 125, 32 * mib},                    // 64 MiB/s: 32 MiB in half a second
      {16 * mib, 8000, RunningSync::kLeastAhead},  // a slow stick: the least
      {4 * mib, 0, RunningSync::kMostAhead},       // no time measured
  };
  std::int64_t total = 0;
  int flushes = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.bytes / mib) + " MiB in " + std::to_string(step.ms) + " ms");
    ops.FlushesTake(std::chrono::milliseconds(step.ms));
    total += step.bytes;
    sync.Written(total);
    AwaitFlushes(ops, ++flushes);
    for (int i = 0; i < 1000 && sync.Ahead() != step.ahead; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(sync.Ahead(), step.ahead);
  }
}

TEST(RunningSync, AStopLetsAWaitingWriterGoOnAtOnce) {
  fixtures::TempDir tmp;
  HeldFlushes ops;
  TempFile file(OpenExportTarget(tmp / "out.xml"), ops);
  {
    RunningSync sync(file, ops.Clock());
    std::future<void> ahead =
        std::async(std::launch::async, [&] { sync.Written(2 * RunningSync::kMostAhead); });
    EXPECT_EQ(ahead.wait_for(200ms), std::future_status::timeout);
    sync.Stop();
    EXPECT_EQ(ahead.wait_for(10s), std::future_status::ready);
    ops.Release();  // the flush under way ends; the sync's end waits for it
  }
  EXPECT_EQ(ops.Flushes(), 1);  // none after the stop
}

}  // namespace
}  // namespace qb

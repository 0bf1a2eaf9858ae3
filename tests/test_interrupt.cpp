#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/interrupt.h"

namespace qb {
namespace {

TEST(InterruptWatcher, CtrlCSetsTheFlagInsteadOfEndingTheProcess) {
  std::atomic<bool> flag{false};
  {
    platform::InterruptWatcher watcher(flag);
    ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
    for (int i = 0; i < 50 && !flag.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(flag.load());
}

}  // namespace
}  // namespace qb

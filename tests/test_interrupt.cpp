#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixtures/temp_dir.h"
#include "platform/exit_cleanup.h"
#include "platform/interrupt.h"

namespace qb {
namespace {

TEST(InterruptWatcher, CtrlCSetsTheFlagInsteadOfEndingTheProcess) {
  std::atomic<bool> flag{false};
  {
    platform::InterruptWatcher watcher(flag);
    ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
    for (int i = 0; i < 50 && !flag.load(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(flag.load());
}

TEST(InterruptWatcher, EachSignalThatEndsARunSetsTheFlagAndGivesItsStatus) {
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}, {SIGQUIT, 131}, {SIGPIPE, 141}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    std::atomic<bool> flag{false};
    platform::InterruptWatcher watcher(flag);
    EXPECT_EQ(watcher.Signal(), 0);
    ASSERT_EQ(::kill(::getpid(), c.signal), 0);
    for (int i = 0; i < 50 && !flag.load(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(flag.load());
    EXPECT_EQ(watcher.ExitStatus(), c.status);
  }
}

// A program that does not stop by itself is ended at the deadline with the signal's status, the
// files it had named are removed, and the stop's message is told once: by the watcher, or by the
// program when it told it before it got stuck.
TEST(InterruptWatcherDeathTest, AProgramThatDoesNotStopIsEndedToldOnceAndLeavesNoTemporary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool programTells : {false, true}) {
    SCOPED_TRACE(programTells);
    fixtures::TempDir t;
    const std::string temporary = t / "out.xml.part";
    EXPECT_EXIT(
        {
          std::atomic<bool> flag{false};
          platform::FilesLeftBehind leftBehind;
          platform::InterruptWatcher watcher(flag, &leftBehind);
          watcher.SetStopMessage("stopped\n");
          std::ofstream(temporary) << "half written";
          leftBehind.Add(temporary);
          ::kill(::getpid(), SIGTERM);
          if (programTells) {
            while (!flag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            watcher.TellStop([] { std::fputs("stopped\n", stderr); });
          }
          std::this_thread::sleep_for(
              std::chrono::seconds(10));  // stuck (a write that never returns)
        },
        ::testing::ExitedWithCode(143), "^stopped\n$");
    EXPECT_FALSE(std::filesystem::exists(temporary));
  }
}

// A second signal ends the program at once, also with the message.
TEST(InterruptWatcherDeathTest, ASecondSignalEndsAtOnceWithTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atomic<bool> flag{false};
        platform::InterruptWatcher watcher(flag);
        watcher.SetStopMessage("stopped\n");
        ::kill(::getpid(), SIGINT);
        while (!flag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(::getpid(), SIGINT);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(platform::InterruptWatcher::kGraceMilliseconds / 2));
        // Still here half the grace after the second signal: report it by another status.
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(130), "^stopped\n$");
}

}  // namespace
}  // namespace qb

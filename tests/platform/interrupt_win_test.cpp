/*
 * Plays the console's part towards InterruptWatcher: a test hands the watcher a flag, signals a
 * named event and waits for the flag and the exit status to follow. The watcher has to exist
 * before the signal, since the events are only opened here, never created. The process number in
 * the names keeps test programs running side by side apart.
 */
#include "platform/interrupt.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace qb::platform {
namespace {

// Must match the watcher's own naming letter for letter; kind "c" in process 1234 gives
// Local\qb5to7-interrupt-c-1234.
std::string EventName(const char* kind) {
  return "Local\\qb5to7-interrupt-" + std::string(kind) + "-" +
         std::to_string(GetCurrentProcessId());
}

// What the console's control handler does on Ctrl-C ("c"), Ctrl-Break ("break") or the console's
// close ("close"): signal the event named after the kind and the process.
bool SignalLikeTheConsole(const char* kind = "c") {
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, EventName(kind).c_str());
  // No event of that name means that no watcher is alive, which the last test relies on.
  if (event == nullptr) return false;
  SetEvent(event);
  CloseHandle(event);
  return true;
}

// Waits up to 200 times 10 ms, about two seconds, because the flag is set some time after the
// signal.
bool BecomesTrue(const std::atomic<bool>& flag) {
  for (int i = 0; i < 200 && !flag.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return flag.load();
}

TEST(InterruptWatcher, InterruptSetsTheFlag) {
  std::atomic<bool> flag{false};
  InterruptWatcher watcher(flag);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(flag.load());
  ASSERT_TRUE(SignalLikeTheConsole());
  EXPECT_TRUE(BecomesTrue(flag));
  EXPECT_EQ(watcher.ExitStatus(), 130);
}

TEST(InterruptWatcher, EachKindOfEventGivesItsExitStatus) {
  const struct {
    const char* kind;
    int status;
  } cases[] = {{"c", 130}, {"break", 149}, {"close", 129}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Declared before the watcher, so it is destroyed after it and outlives any use the watcher
    // makes of it.
    std::atomic<bool> flag{false};
    InterruptWatcher watcher(flag);
    ASSERT_TRUE(SignalLikeTheConsole(c.kind));
    EXPECT_TRUE(BecomesTrue(flag));
    EXPECT_EQ(watcher.ExitStatus(), c.status);
  }
}

TEST(InterruptWatcher, NothingIsLeftWhenItEnds) {
  {
    std::atomic<bool> flag{false};
    InterruptWatcher watcher(flag);
  }
  // A named event goes away with its last handle, so failing to open it shows that the first
  // watcher closed its own.
  EXPECT_FALSE(SignalLikeTheConsole());
  std::atomic<bool> again{false};
  InterruptWatcher second(again);  // a later watcher starts afresh
  EXPECT_FALSE(again.load());
  ASSERT_TRUE(SignalLikeTheConsole());
  EXPECT_TRUE(BecomesTrue(again));
}

}  // namespace
}  // namespace qb::platform

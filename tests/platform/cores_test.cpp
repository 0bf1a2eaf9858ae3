#include "platform/cores.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

namespace qb::platform {
namespace {

#ifdef _WIN32
// The count follows the process's mask when it is narrowed to one core and widened again.
TEST(Cores, FollowTheAffinityMask) {
  DWORD_PTR process = 0, system = 0;
  ASSERT_NE(::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system), 0);
  const unsigned all = UsableCores();
  EXPECT_GE(all, 1u);
  const DWORD_PTR lowest = process & (~process + 1);
  ASSERT_NE(::SetProcessAffinityMask(::GetCurrentProcess(), lowest), 0);
  const unsigned one = UsableCores();
  ::SetProcessAffinityMask(::GetCurrentProcess(), process);
  EXPECT_EQ(one, 1u);
  EXPECT_EQ(UsableCores(), all);
}
#else
// A thread pinned to one, then two of its cores sees that many; the mask is the calling
// thread's, which a pinned process's threads inherit.
TEST(Cores, FollowTheAffinityMask) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  ASSERT_EQ(::sched_getaffinity(0, sizeof mask, &mask), 0);
  const unsigned all = UsableCores();
  EXPECT_EQ(all, static_cast<unsigned>(CPU_COUNT(&mask)));
  EXPECT_LE(all, std::thread::hardware_concurrency());
  std::vector<int> allowed;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &mask)) allowed.push_back(c);
  }
  for (std::size_t n : {std::size_t{1}, std::size_t{2}}) {
    if (allowed.size() < n) continue;
    unsigned seen = 0;
    std::thread([&] {
      cpu_set_t narrow;
      CPU_ZERO(&narrow);
      for (std::size_t i = 0; i < n; ++i) CPU_SET(allowed[i], &narrow);
      if (::sched_setaffinity(0, sizeof narrow, &narrow) == 0) seen = UsableCores();
    }).join();
    EXPECT_EQ(seen, n);
  }
  EXPECT_EQ(UsableCores(), all);  // the test's own thread kept its mask
}
#endif

}  // namespace
}  // namespace qb::platform

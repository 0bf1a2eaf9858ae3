// A monotonic "now" in milliseconds, for rates and throttles; replaceable in tests.
#pragma once
#include <chrono>
#include <functional>

namespace qb {

using MonotonicNow = std::function<std::chrono::milliseconds()>;

// The steady clock of the system.
inline std::chrono::milliseconds SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace qb

/*
 * Turns a run's amounts and rate into short display texts, keeping no state.
 */
#include "cli/progress_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qb {

std::optional<double> SecondsLeft(std::int64_t done, std::int64_t total, double rate) {
  if (done <= 0 || total <= 0 || rate <= 0) return std::nullopt;
  // More done than the total expected gives 0 seconds, not a negative time.
  return static_cast<double>(std::max<std::int64_t>(0, total - done)) / rate;
}

std::string DurationText(double seconds) {
  // Rounding up comes before the unit is chosen, so 59.2 shows as "1 min 00 s", not "60 s".
  const auto s = static_cast<long long>(std::ceil(std::max(0.0, seconds)));
  char text[48];
  if (s < 60) {
    std::snprintf(text, sizeof text, "%lld s", s);
  } else if (s < 3600) {
    std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
  } else {
    // Leftover seconds are dropped: 3725 gives "1 h 02 min".
    std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s % 3600 / 60);
  }
  return text;
}

std::string RateText(RunPhase phase, double rate) {
  if (rate <= 0) return {};
  char text[48];
  if (phase == RunPhase::Reading) {
    std::snprintf(text, sizeof text, "%.1f MB/s", rate / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f nodes/s", rate);
  }
  return text;
}

}  // namespace qb

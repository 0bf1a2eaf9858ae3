#include "run/progress_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qb {

namespace {
// Below this a rate says more about the start-up than about the run.
constexpr double kMinimumElapsed = 0.5;
}  // namespace

int ReadingPercent(std::int64_t bytesRead, std::int64_t totalBytes) {
  if (totalBytes <= 0 || bytesRead <= 0) return 0;
  const std::int64_t share = std::min(bytesRead, totalBytes) * 100 / totalBytes;
  return static_cast<int>(std::min<std::int64_t>(share, kLastPercentBeforeDone));
}

int RoundedNodePercent(std::int64_t nodesWritten, std::int64_t totalNodes) {
  const auto total = static_cast<double>(std::max<std::int64_t>(1, totalNodes));
  const double percent = static_cast<double>(nodesWritten) / total * 100.0;
  return static_cast<int>(std::nearbyint(percent));  // the default rounding mode: halves to even
}

int WritingPercent(std::int64_t nodesWritten, std::int64_t totalNodes) {
  return std::clamp(RoundedNodePercent(nodesWritten, totalNodes), 0, kLastPercentBeforeDone);
}

std::optional<double> SecondsLeft(std::int64_t done, std::int64_t total, double elapsedSeconds) {
  if (done <= 0 || total <= 0 || elapsedSeconds < kMinimumElapsed) return std::nullopt;
  const double rate = static_cast<double>(done) / elapsedSeconds;
  return static_cast<double>(std::max<std::int64_t>(0, total - done)) / rate;
}

std::string DurationText(double seconds) {
  const auto s = static_cast<long long>(std::ceil(std::max(0.0, seconds)));
  char text[48];
  if (s < 60) {
    std::snprintf(text, sizeof text, "%lld s", s);
  } else if (s < 3600) {
    std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s % 3600 / 60);
  }
  return text;
}

std::string RateText(RunPhase phase, std::int64_t done, double elapsedSeconds) {
  if (done <= 0 || elapsedSeconds < kMinimumElapsed) return {};
  const double rate = static_cast<double>(done) / elapsedSeconds;
  char text[48];
  if (phase == RunPhase::Reading) {
    std::snprintf(text, sizeof text, "%.1f MB/s", rate / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f nodes/s", rate);
  }
  return text;
}

}  // namespace qb

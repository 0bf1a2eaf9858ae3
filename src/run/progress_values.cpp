#include "run/progress_values.h"

#include <algorithm>
#include <cmath>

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

double RatePerSecond(std::int64_t done, double elapsedSeconds) {
  if (done <= 0 || elapsedSeconds < kMinimumElapsed) return 0;
  return static_cast<double>(done) / elapsedSeconds;
}

}  // namespace qb

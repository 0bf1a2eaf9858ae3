/*
 * Turns the walk's byte counts into Reading events: the bytes read serve as done and as bytes, so
 * the rate is bytes per second.
 */
#include "run/reading_progress.h"

namespace qb {

void ReadingProgress::WalkProgress(const WalkStats& stats) {
  const double elapsed = std::chrono::duration<double>(now_() - start_).count();
  events_.Progress(ProgressValues{RunPhase::Reading, stats.storeBytes, stats.totalBytes,
                                  ReadingPercent(stats.storeBytes, stats.totalBytes),
                                  stats.storeBytes, RatePerSecond(stats.storeBytes, elapsed)});
}

}  // namespace qb

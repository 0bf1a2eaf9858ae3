#include "run/reading_progress.h"

namespace qb {

void ReadingProgress::WalkProgress(const WalkStats& stats) {
  const int percent = ReadingPercent(stats.storeBytes, stats.totalBytes);
  if (percent != shown_) {
    shown_ = percent;
    shell_.SetProgress(percent);
  }
  shell_.ShowProgress(ProgressValues{RunPhase::Reading, stats.storeBytes, stats.totalBytes, percent});
  shell_.WalkProgress(stats);
}

}  // namespace qb

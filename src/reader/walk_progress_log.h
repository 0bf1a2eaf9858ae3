// The progress log as the walk of the store sees it: lines, and the figures between clips.
#pragma once
#include <cstdint>

#include "common/progress_log.h"

namespace qb {

// Figures of the walk so far, for a log that shows progress while the store is read.
struct WalkStats {
  std::int64_t collections = 0;
  std::int64_t clips = 0;  // clip records met (loaded or skipped)
  // Bytes of collection files, clip data files and image files read; an image file kept open to
  // be read later counts whole when it is opened.
  std::int64_t storeBytes = 0;
  std::int64_t totalBytes = 0;  // the same files' sizes, found before the walk (StorePlan::Bytes)
};

class WalkProgressLog : public ProgressLog {
 public:
  // Called between clips while the store is read; the figures may be shown or the program kept
  // responsive. It should throttle itself: calls come often.
  virtual void WalkProgress(const WalkStats& stats) { (void)stats; }
};

}  // namespace qb

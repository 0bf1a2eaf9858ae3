// The progress log of the walk as the run passes it on: lines go to the run's events unchanged,
// and the walk's figures become the share of the store read.
#pragma once
#include "common/monotonic.h"
#include "reader/walk_progress_log.h"
#include "run/run_events.h"

namespace qb {

class ReadingProgress final : public WalkProgressLog {
 public:
  // start: when the reading began, on the clock of now, for the rate.
  ReadingProgress(RunEvents& events, std::chrono::milliseconds start, MonotonicNow now)
      : events_(events), start_(start), now_(std::move(now)) {}

  void AppendLine(const std::string& line) override { events_.AppendLine(line); }
  void ReplaceLastLine(const std::string& line) override { events_.ReplaceLastLine(line); }
  // The figures of the store read so far, between clips.
  void WalkProgress(const WalkStats& stats) override;

 private:
  RunEvents& events_;
  std::chrono::milliseconds start_;
  MonotonicNow now_;
};

}  // namespace qb

// The figures a run's progress is shown with: the phase, how far it is, the share done, the bytes
// and the rate.
#pragma once
#include <cstdint>

namespace qb {

enum class RunPhase {
  Reading,  // the store is read: done and total are bytes of its collection, clip data and image
            // files
  Writing,  // the export file is written: done and total are its nodes
  Done,     // the file is synced and in place
};

struct ProgressValues {
  RunPhase phase = RunPhase::Reading;
  std::int64_t done = 0;
  std::int64_t total = 0;
  int percent = 0;  // 0 to 100; 100 only once the phase is Done
  // Bytes of the store read while reading; of the export file written while writing.
  std::int64_t bytes = 0;
  // Done per second since the phase began; 0 while too little is known (see RatePerSecond).
  double rate = 0;
};

// The highest share shown before the export file is in place.
inline constexpr int kLastPercentBeforeDone = 99;

// The share of the store's bytes read, rounded down, at most kLastPercentBeforeDone (a store that
// grew while it was read does not show more); 0 when the total is not known.
int ReadingPercent(std::int64_t bytesRead, std::int64_t totalBytes);

// The share of the nodes written, rounded to the nearest (halves to the even neighbour), before
// the cap at kLastPercentBeforeDone: the save's events may reach 100 while the file still goes to
// the device.
int RoundedNodePercent(std::int64_t nodesWritten, std::int64_t totalNodes);
int WritingPercent(std::int64_t nodesWritten, std::int64_t totalNodes);

// done in elapsedSeconds, per second; 0 before half a second, when a rate says more about the
// start-up than about the run.
double RatePerSecond(std::int64_t done, double elapsedSeconds);

}  // namespace qb

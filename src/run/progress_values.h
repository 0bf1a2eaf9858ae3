// The figures a run's progress is shown with: the phase, how far it is, the share done, the rate
// and the time left.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qb {

enum class RunPhase {
  Reading,  // the store is read: done and total are bytes of its collection, clip data and image files
  Writing,  // the export file is written: done and total are its nodes
  Done,     // the file is synced and in place
};

struct ProgressValues {
  RunPhase phase = RunPhase::Reading;
  std::int64_t done = 0;
  std::int64_t total = 0;
  int percent = 0;  // 0 to 100; 100 only once the phase is Done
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

// The time left at the rate so far (done in elapsedSeconds); none while too little is known.
std::optional<double> SecondsLeft(std::int64_t done, std::int64_t total, double elapsedSeconds);

// "7 s", "2 min 05 s", "1 h 02 min".
std::string DurationText(double seconds);

// The rate so far in the phase's unit: "8.1 MB/s" while reading, "1234 nodes/s" while writing;
// empty while too little is known.
std::string RateText(RunPhase phase, std::int64_t done, double elapsedSeconds);

}  // namespace qb

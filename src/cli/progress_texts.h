// The progress line's texts: the rate and the time left, from the run's figures.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "run/progress_values.h"

namespace qb {

// The time left at the rate so far (done per second); none while too little is known.
std::optional<double> SecondsLeft(std::int64_t done, std::int64_t total, double rate);

// "7 s", "2 min 05 s", "1 h 02 min".
std::string DurationText(double seconds);

// The rate in the phase's unit: "8.1 MB/s" while reading, "1234 nodes/s" while writing; empty
// while too little is known (a rate of 0).
std::string RateText(RunPhase phase, double rate);

}  // namespace qb

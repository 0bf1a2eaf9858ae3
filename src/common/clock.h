// The run's view of time: the local "now" and the UTC bias in force, replaceable in tests.
#pragma once
#include <optional>

#include "common/datetime.h"

namespace qb {

// The time-zone facts of the machine: minutes, UTC = local time + bias.
struct TimeZoneBias {
  enum class State { Unknown, Standard, Daylight };
  int base = 0;      // B
  int standard = 0;  // S
  int daylight = 0;  // D
  State state = State::Unknown;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CivilTime Now() = 0;                     // local time, millisecond resolution
  virtual std::optional<TimeZoneBias> Zone() = 0;  // empty when it cannot be had
};

// The bias in force now: B + D in daylight time, B + S otherwise.
inline int BiasInForce(const TimeZoneBias& z) {
  return z.state == TimeZoneBias::State::Daylight ? z.base + z.daylight : z.base + z.standard;
}

// A clock that always answers the same: for tests and reproducible examples.
class FixedClock final : public Clock {
 public:
  FixedClock(CivilTime now, std::optional<TimeZoneBias> zone) : now_(now), zone_(zone) {}
  CivilTime Now() override { return now_; }
  std::optional<TimeZoneBias> Zone() override { return zone_; }
  void Set(CivilTime now) { now_ = now; }

 private:
  CivilTime now_;
  std::optional<TimeZoneBias> zone_;
};

}  // namespace qb

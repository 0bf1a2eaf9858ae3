#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <ctime>

#include "platform/system.h"

namespace qb::platform {

std::string ComputerName() {
  char buf[261] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return std::string(buf);
}

namespace {

class SystemClock final : public Clock {
 public:
  CivilTime Now() override {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::tm tm{};
    const std::time_t secs = tv.tv_sec;
    ::localtime_r(&secs, &tm);
    return CivilTime{tm.tm_year + 1900,
                     tm.tm_mon + 1,
                     tm.tm_mday,
                     tm.tm_hour,
                     tm.tm_min,
                     tm.tm_sec,
                     static_cast<int>(tv.tv_usec / 1000)};
  }

  // The C library gives the offset in force (tm_gmtoff, east positive) and whether it is summer
  // time; the bias is its negation in minutes, split like the Windows call's fields.
  std::optional<TimeZoneBias> Zone() override {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (::localtime_r(&now, &tm) == nullptr) return std::nullopt;
    TimeZoneBias z;
    const int biasNow = static_cast<int>(-tm.tm_gmtoff / 60);
    if (tm.tm_isdst > 0) {
      z.state = TimeZoneBias::State::Daylight;
      z.base = biasNow + 60;
      z.daylight = -60;
    } else {
      z.state = tm.tm_isdst == 0 ? TimeZoneBias::State::Standard : TimeZoneBias::State::Unknown;
      z.base = biasNow;
    }
    return z;
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace qb::platform

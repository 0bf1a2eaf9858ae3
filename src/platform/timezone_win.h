// How the fields of the Windows time-zone call become the bias facts of the clock.
#pragma once
#include <optional>

#include "common/clock.h"

namespace qb::platform {

// bias, standardBias and daylightBias as GetTimeZoneInformation fills them in; result is what it
// returned (TIME_ZONE_ID_UNKNOWN, _STANDARD, _DAYLIGHT or _INVALID). Empty for a failed call.
std::optional<TimeZoneBias> ZoneFromTimeZoneInformation(long bias, long standardBias,
                                                        long daylightBias, unsigned long result);

}  // namespace qb::platform

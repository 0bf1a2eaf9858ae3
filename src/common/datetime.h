// The date-time of the version-5 files: days since 30 December 1899, the fraction the time of day.
#pragma once

namespace qb {

using DateTime = double;

// Calendar date and time of day, as the local clock gives it.
struct CivilTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

DateTime EncodeDateTime(const CivilTime& t);
CivilTime DecodeMilliseconds(long long totalMs);  // ms since 1899-12-30 00:00, negative allowed

}  // namespace qb

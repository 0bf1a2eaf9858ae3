/*
 * Converts between calendar fields and time counted from 1899-12-30, by way of days from
 * 1970-01-01. Below day zero the whole days are negative while the time of day still runs forward,
 * so both directions handle the sign apart from the fraction. Fields are not range-checked.
 */
#include "common/datetime.h"

namespace qb {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian), after H. Hinnant's algorithm.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years start in March here, which puts the leap day last; January and February count to the
  // year before.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1 and yoe 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months from March, 0 to 11; 10 and 11 are January and February, so y gains one below.
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr long long kEpochShift = 25569;  // days from 1899-12-30 to 1970-01-01

}  // namespace

DateTime EncodeDateTime(const CivilTime& t) {
  const long long days =
      DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) +
      kEpochShift;
  const double frac =
      (t.hour * 3600000.0 + t.minute * 60000.0 + t.second * 1000.0 + t.millisecond) / 86400000.0;
  // Before the epoch the integral part counts back and the fraction is still the time of day.
  return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

CivilTime DecodeMilliseconds(long long totalMs) {
  long long days;
  long long msOfDay;
  if (totalMs >= 0) {
    days = totalMs / 86400000;
    msOfDay = totalMs % 86400000;
  } else {
    // For example, -108000000 ms gives day -1 and 21600000 ms: 06:00 on 1899-12-29, which
    // EncodeDateTime turns into -1.25.
    const long long a = -totalMs;
    days = -(a / 86400000);
    msOfDay = a % 86400000;
  }
  CivilTime t;
  CivilFromDays(days - kEpochShift, t.year, t.month, t.day);
  t.hour = static_cast<int>(msOfDay / 3600000);
  t.minute = static_cast<int>(msOfDay / 60000 % 60);
  t.second = static_cast<int>(msOfDay / 1000 % 60);
  t.millisecond = static_cast<int>(msOfDay % 1000);
  return t;
}

}  // namespace qb

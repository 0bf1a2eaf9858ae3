/*
 * Feeds fixed biases and Windows state codes to the conversion, then compares the system clock's
 * zone with a direct call to Windows. Biases are minutes to add to local time to get UTC, so zones
 * east of Greenwich are negative. The bias in force is the base plus the one belonging to the
 * state.
 */
#include "platform/timezone_win.h"

#include "platform/system.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace qb::platform {
namespace {

TEST(WindowsTimeZone, StandardTimeTakesTheStandardBias) {
  const auto z = ZoneFromTimeZoneInformation(-60, 0, -60, TIME_ZONE_ID_STANDARD);
  ASSERT_TRUE(z.has_value());
  EXPECT_EQ(z->state, TimeZoneBias::State::Standard);
  // -60 + 0: the daylight bias is passed in as well but must stay out of the sum.
  EXPECT_EQ(BiasInForce(*z), -60);
}

TEST(WindowsTimeZone, DaylightTimeTakesTheDaylightBias) {
  const auto z = ZoneFromTimeZoneInformation(0, 0, -60, TIME_ZONE_ID_DAYLIGHT);
  ASSERT_TRUE(z.has_value());
  EXPECT_EQ(z->state, TimeZoneBias::State::Daylight);
  EXPECT_EQ(BiasInForce(*z), -60);
  // 300 - 60 = 240, a zone west of Greenwich in summer.
  EXPECT_EQ(BiasInForce(*ZoneFromTimeZoneInformation(300, 0, -60, TIME_ZONE_ID_DAYLIGHT)), 240);
}

TEST(WindowsTimeZone, ZoneWithoutDaylightSaving) {
  const auto z = ZoneFromTimeZoneInformation(-330, 0, 0, TIME_ZONE_ID_UNKNOWN);
  ASSERT_TRUE(z.has_value());
  EXPECT_EQ(z->state, TimeZoneBias::State::Unknown);
  EXPECT_EQ(BiasInForce(*z), -330);
  // Without daylight saving the standard bias still counts: -300 + 15 = -285, and the -60 is
  // ignored.
  EXPECT_EQ(BiasInForce(*ZoneFromTimeZoneInformation(-300, 15, -60, TIME_ZONE_ID_UNKNOWN)), -285);
}

TEST(WindowsTimeZone, FailedCallGivesNothing) {
  EXPECT_FALSE(ZoneFromTimeZoneInformation(-60, 0, -60, TIME_ZONE_ID_INVALID).has_value());
}

TEST(WindowsTimeZone, SystemClockFollowsTheCall) {
  TIME_ZONE_INFORMATION tz{};
  const DWORD result = GetTimeZoneInformation(&tz);
  ASSERT_NE(result, TIME_ZONE_ID_INVALID);
  const auto zone = MakeSystemClock()->Zone();
  ASSERT_TRUE(zone.has_value());
  EXPECT_EQ(zone->base, tz.Bias);
  EXPECT_EQ(zone->standard, tz.StandardBias);
  EXPECT_EQ(zone->daylight, tz.DaylightBias);
  // Only daylight or not is compared here; standard and unknown are not told apart.
  EXPECT_EQ(zone->state == TimeZoneBias::State::Daylight, result == TIME_ZONE_ID_DAYLIGHT);
}

}  // namespace
}  // namespace qb::platform

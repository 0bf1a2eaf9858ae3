/*
 * Checks what the program learns from the system: computer name, clipboard format numbers, clock
 * with time zone, and its own version. Values that differ between machines are held to ranges or
 * to a second source, such as the C library's UTC time. The clock test needs its readings to fall
 * within one second and tries again if they do not.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>

#include "common/datetime.h"
#include "common/version.h"
#include "platform/version.h"

namespace qb::platform {
namespace {

TEST(System, ComputerNameIsThere) {
  const std::string name = ComputerName();
  EXPECT_FALSE(name.empty());
  EXPECT_LE(name.size(), 260u);
  EXPECT_EQ(name.find('\0'), std::string::npos);
#ifdef _WIN32
  if (const char* env = std::getenv("COMPUTERNAME"); env != nullptr) {
    EXPECT_EQ(name, env);
  }
#endif
}

TEST(System, ClipboardFormatNumbers) {
  ClipboardFormats formats;
  const std::uint32_t rtf = formats.Register("Rich Text Format");
  const std::uint32_t html = formats.Register("HTML Format");
  // Registered formats have numbers from 0xC000 to 0xFFFF; 0 is kept for failure, as for the empty
  // name below.
  EXPECT_GE(rtf, 0xC000u);
  EXPECT_LE(rtf, 0xFFFFu);
  EXPECT_GE(html, 0xC000u);
  EXPECT_LE(html, 0xFFFFu);
  EXPECT_NE(rtf, html);
  EXPECT_EQ(formats.Register("Rich Text Format"), rtf);
  // Names are compared without regard to letter case, so this is the same format and gets the same
  // number.
  EXPECT_EQ(formats.Register("rich text format"), rtf);
  EXPECT_EQ(formats.Register(""), 0u);
}

TEST(System, ManyFormatNamesStayDistinct) {
  ClipboardFormats formats;
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 50; ++i) {
    const std::uint32_t n = formats.Register("qb5to7 test format " + std::to_string(i));
    // The insert reports false when the number was already given to an earlier name.
    EXPECT_TRUE(seen.insert(n).second) << i;
    EXPECT_EQ(formats.Register("QB5TO7 TEST FORMAT " + std::to_string(i)), n);
  }
}

// Minutes between two civil times, as if both were UTC.
long long MinutesBetween(const CivilTime& later, const CivilTime& earlier) {
  // The encoded times count in days, and a day has 1440 minutes. Rounding to the nearest minute
  // absorbs the milliseconds: UTC 10:00:05.000 less local 11:00:05.400 gives -60.
  return std::llround((EncodeDateTime(later) - EncodeDateTime(earlier)) * 1440.0);
}

TEST(System, ClockAndZoneAgreeWithUtc) {
  auto clock = MakeSystemClock();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const CivilTime local = clock->Now();
    // The local time is read between two UTC readings; if both show the same second, it belongs to
    // that second too.
    const std::time_t after = std::time(nullptr);
    if (before != after) continue;  // a second passed in between; look again
    const std::tm* u = std::gmtime(&before);
    ASSERT_NE(u, nullptr);
    // The C library counts years from 1900 and months from 0, hence the two additions.
    const CivilTime utc{u->tm_year + 1900, u->tm_mon + 1, u->tm_mday, u->tm_hour,
                        u->tm_min,         u->tm_sec,     0};
    const auto zone = clock->Zone();
    ASSERT_TRUE(zone.has_value());
    // UTC = local time + bias; the local reading lies less than a second after the UTC one.
    EXPECT_EQ(MinutesBetween(utc, local), BiasInForce(*zone));
    EXPECT_GE(local.month, 1);
    EXPECT_LE(local.month, 12);
    EXPECT_LT(local.millisecond, 1000);
    return;
  }
  FAIL() << "the clock could not be read within one second";
}

TEST(System, VersionOfTheProgram) {
  const auto v = ExecutableFileVersion();
  ASSERT_TRUE(v.has_value());
  // The version stored in the executable must equal the constants compiled into it, in all four
  // parts.
  EXPECT_EQ(*v, (FileVersion{kVersionMajor, kVersionMinor, kVersionPatch, kVersionTweak}));
}

}  // namespace
}  // namespace qb::platform

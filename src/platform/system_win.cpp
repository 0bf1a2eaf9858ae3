/*
 * Answers the questions about the machine through the Windows API. SystemClock holds no state and
 * asks the system on each call; its Zone passes the raw fields to ZoneFromTimeZoneInformation,
 * which works on plain numbers alone.
 */
#include <windows.h>

#include "platform/system.h"
#include "platform/timezone_win.h"
#include "platform/win_text.h"

namespace qb::platform {

std::string ComputerName() {
  wchar_t buf[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(buf, &size)) return {};
  // On success size has become the length without the null.
  return Narrow(std::wstring_view(buf, size));  // UTF-8, as every name inside the program
}

// The result selects the state, and the biases are copied in minutes. Central European summer time
// has bias -60 and daylightBias -60, which together make -120, two hours ahead of UTC.
std::optional<TimeZoneBias> ZoneFromTimeZoneInformation(long bias, long standardBias,
                                                        long daylightBias, unsigned long result) {
  TimeZoneBias z;
  switch (result) {
    case TIME_ZONE_ID_STANDARD:
      z.state = TimeZoneBias::State::Standard;
      break;
    case TIME_ZONE_ID_DAYLIGHT:
      z.state = TimeZoneBias::State::Daylight;
      break;
    case TIME_ZONE_ID_UNKNOWN:
      z.state = TimeZoneBias::State::Unknown;
      break;
    default:
      return std::nullopt;  // TIME_ZONE_ID_INVALID
  }
  z.base = static_cast<int>(bias);
  z.standard = static_cast<int>(standardBias);
  z.daylight = static_cast<int>(daylightBias);
  return z;
}

namespace {

class SystemClock final : public Clock {
 public:
  CivilTime Now() override {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return CivilTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  }

  std::optional<TimeZoneBias> Zone() override {
    TIME_ZONE_INFORMATION tz{};
    const DWORD result = GetTimeZoneInformation(&tz);
    return ZoneFromTimeZoneInformation(tz.Bias, tz.StandardBias, tz.DaylightBias, result);
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

// The windowing system keeps the table of registered names; nothing is held here.
struct ClipboardFormats::Table {};

ClipboardFormats::ClipboardFormats() : table_(std::make_unique<Table>()) {}
// Defined here, where Table is a complete type, because unique_ptr needs that to delete it.
ClipboardFormats::~ClipboardFormats() = default;

std::uint32_t ClipboardFormats::Register(const std::string& name) {
  if (name.empty()) return 0;
  // The system also returns 0 when it cannot register the name.
  return RegisterClipboardFormatA(name.c_str());
}

}  // namespace qb::platform

// Machine facts: the computer's name, the local clock and time zone, clipboard format numbers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/clock.h"

namespace qb::platform {

// The computer's name in the ANSI code page (at most 260 bytes); empty when it cannot be had.
std::string ComputerName();

// The system clock: local time now, and the time-zone bias in force.
std::unique_ptr<Clock> MakeSystemClock();

// Registered clipboard formats: the same name (letter case aside) gives the same number, from
// 0xC000 upward; an empty name gives 0. On Windows the windowing system keeps the table.
class ClipboardFormats {
 public:
  ClipboardFormats();
  ~ClipboardFormats();
  ClipboardFormats(const ClipboardFormats&) = delete;
  ClipboardFormats& operator=(const ClipboardFormats&) = delete;
  std::uint32_t Register(const std::string& name);

 private:
  struct Table;
  std::unique_ptr<Table> table_;
};

}  // namespace qb::platform

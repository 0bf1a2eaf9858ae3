#include <windows.h>

#include <bit>
#include <cstdint>
#include <thread>

#include "platform/cores.h"

namespace qb::platform {

unsigned UsableCores() {
  // The mask covers the process's processor group, the one its threads start in.
  DWORD_PTR process = 0, system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) != 0 && process != 0) {
    return static_cast<unsigned>(std::popcount(static_cast<std::uintptr_t>(process)));
  }
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? reported : 1u;
}

}  // namespace qb::platform

/*
 * Counts the cores in the affinity mask on Linux; elsewhere, or when the mask cannot be read,
 * takes the standard library's number, and at least 1.
 */
#include <sched.h>

#include <cerrno>
#include <cstddef>

#include <thread>

#include "platform/cores.h"

namespace qb::platform {

unsigned UsableCores() {
#ifdef __linux__
  // The mask grows until it holds every core the kernel knows of.
  for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(cpus));
    if (set == nullptr) break;
    const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(cpus));
    const int got = ::sched_getaffinity(0, size, set);
    const int count = got == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (got == 0) return count > 0 ? static_cast<unsigned>(count) : 1u;
    // EINVAL means the kernel's mask needs more room than this, so 1024 is followed by 2048;
    // another error ends the attempts.
    if (errno != EINVAL) break;
  }
#endif
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? reported : 1u;
}

}  // namespace qb::platform

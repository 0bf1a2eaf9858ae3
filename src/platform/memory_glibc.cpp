#include "platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qb::platform {

void TuneAllocatorForLargeBlocks() {
#if defined(__GLIBC__)
  // Blocks of megabytes (text pieces, chunks of the export, PNG segments) are freed and made again
  // all the time; the system's thresholds, which follow the largest block freed, keep them for
  // reuse without holding more than a few. Each thread of its own heap would keep its own.
  mallopt(M_ARENA_MAX, 4);
#endif
}

}  // namespace qb::platform

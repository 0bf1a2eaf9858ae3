/*
 * Keeps no lock: the result is -1, and releasing does nothing.
 */
#include "platform/temp_files.h"

namespace qb::platform {

int KeepLockPastClose(std::FILE* file) {
  (void)file;
  return -1;
}

void ReleaseKeptLock(int kept) { (void)kept; }

}  // namespace qb::platform

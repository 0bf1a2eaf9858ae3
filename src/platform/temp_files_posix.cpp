/*
 * Duplicates the descriptor, so a lock tied to the open file description outlives fclose.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/temp_files.h"

namespace qb::platform {

int KeepLockPastClose(std::FILE* file) { return ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0); }

void ReleaseKeptLock(int kept) {
  if (kept >= 0) ::close(kept);
}

}  // namespace qb::platform

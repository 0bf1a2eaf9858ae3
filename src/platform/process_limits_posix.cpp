#include <sys/resource.h>

#include <csignal>

#include "platform/process_limits.h"

namespace qb::platform {

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE,
              &limit);  // a refusal leaves the default, which the walk reports per folder
}

void IgnoreFileSizeSignal() {
  ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG, as a full disk's
}

}  // namespace qb::platform

#include <sys/resource.h>

#include "platform/process_limits.h"

namespace qb::platform {

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);  // a refusal leaves the default, which the walk reports per folder
}

}  // namespace qb::platform

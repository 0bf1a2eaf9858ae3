#include "platform/process_limits.h"

namespace qb::platform {

// Windows has no small per-process limit of open directory handles to raise.
void RaiseOpenFileLimit() {}

}  // namespace qb::platform

#include "platform/process_limits.h"

namespace qb::platform {

// Windows has no small per-process limit of open directory handles to raise.
void RaiseOpenFileLimit() {}

// Windows has no file-size limit of the process, nor its signal.
void IgnoreFileSizeSignal() {}

}  // namespace qb::platform

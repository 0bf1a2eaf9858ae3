/*
 * Decides from the count alone, with no system call of its own.
 */
#include "platform/console.h"

namespace qb::platform {

bool WaitsBeforeClosing(unsigned long consoleProcesses) { return consoleProcesses == 1; }

}  // namespace qb::platform

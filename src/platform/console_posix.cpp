#include "platform/console.h"

#include <unistd.h>

namespace qb::platform {

// Terminals here take the bytes as the locale says, and that is UTF-8 as a rule.
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace qb::platform

#include "platform/console.h"

namespace qb::platform {

// Terminals here take the bytes as the locale says, and that is UTF-8 as a rule.
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace qb::platform

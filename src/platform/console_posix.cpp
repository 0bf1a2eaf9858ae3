#include "platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace qb::platform {

// Terminals here take the bytes as the locale says, and that is UTF-8 as a rule.
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

int StandardErrorColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool WriteText(std::FILE* stream, std::string_view utf8) {
  return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

// A terminal here outlives the programs run in it.
ConsoleCloseWait::ConsoleCloseWait() = default;
ConsoleCloseWait::~ConsoleCloseWait() = default;

}  // namespace qb::platform

#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/console.h"

namespace qb::platform {

Utf8Console::Utf8Console() {
  const UINT current = GetConsoleOutputCP();  // 0 when the process has no console
  if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) previous_ = current;
}

// The console outlives the program: it gets its code page back.
Utf8Console::~Utf8Console() {
  if (previous_ != 0) SetConsoleOutputCP(previous_);
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace qb::platform

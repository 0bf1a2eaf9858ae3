// The terminal the command-line tool writes its progress log to.
#pragma once
#include <cstdio>
#include <string_view>

namespace qb::platform {

// While it lives, text written to the console is taken as UTF-8 (the progress log's encoding).
// Windows consoles otherwise read it in their own code page; elsewhere nothing needs doing.
class Utf8Console {
 public:
  Utf8Console();
  // Empty but for Windows, where it gives the console its code page back.
  ~Utf8Console();  // NOLINT(performance-trivially-destructible)
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  [[maybe_unused]] unsigned previous_ =
      0;  // the console's code page before, 0 when it was left alone
};

// Whether standard error goes to a terminal (not to a file or a pipe).
bool StandardErrorIsTerminal();

// The width in columns of the terminal or console window standard error goes to; 0 when it is
// none or does not say.
int StandardErrorColumns();

// Writes UTF-8 text to a standard stream: to a Windows console in wide characters, so that any
// character shows; to a file or a pipe, and on other systems, as its bytes. False (errno set)
// when not all of it was written.
bool WriteText(std::FILE* stream, std::string_view utf8);

// Whether a program whose console has this many programs attached waits for Enter before it
// ends: only when the console is its own (1), as when it was started from the Explorer, whose
// console closes with the program; never without a console (0) or in one it shares.
bool WaitsBeforeClosing(unsigned long consoleProcesses);

// Asks for Enter when it ends if the program's console is its own (WaitsBeforeClosing), so the
// last lines can be read before the console closes. Nothing on systems without such consoles.
class ConsoleCloseWait {
 public:
  ConsoleCloseWait();
  // Empty but for Windows, where it waits for Enter.
  ~ConsoleCloseWait();  // NOLINT(performance-trivially-destructible)
  ConsoleCloseWait(const ConsoleCloseWait&) = delete;
  ConsoleCloseWait& operator=(const ConsoleCloseWait&) = delete;

 private:
  [[maybe_unused]] bool wait_ = false;
};

}  // namespace qb::platform

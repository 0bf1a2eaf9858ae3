// The terminal the command-line tool writes its progress log to.
#pragma once

namespace qb::platform {

// While it lives, text written to the console is taken as UTF-8 (the progress log's encoding).
// Windows consoles otherwise read it in their own code page; elsewhere nothing needs doing.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  [[maybe_unused]] unsigned previous_ = 0;  // the console's code page before, 0 when it was left alone
};

// Whether standard error goes to a terminal (not to a file or a pipe).
bool StandardErrorIsTerminal();

}  // namespace qb::platform

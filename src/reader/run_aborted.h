// The stop of a conversion asked for from outside (Ctrl-C, closing the program).
#pragma once

namespace qb {

// Raised between clips when a stop was asked for. It is no std::exception, so a handler of the
// run's or the readers' errors cannot take it for one: only those that name it catch it, and the
// run saves and finishes nothing.
class RunAborted {
 public:
  const char* what() const noexcept { return "The conversion was stopped."; }
};

}  // namespace qb

// The stop of a conversion asked for from outside (Ctrl-C, closing the program).
#pragma once
#include <stdexcept>

namespace qb {

// Raised between clips when a stop was asked for; nothing catches it on the way out but to
// pass it on, so the run saves and finishes nothing.
class RunAborted : public std::runtime_error {
 public:
  RunAborted() : std::runtime_error("The conversion was stopped.") {}
};

}  // namespace qb

// The lines the window adds to its log box of its own, beside the run's: where the import log is
// kept, told once at start-up below the help text.
#pragma once
#include <string>

namespace qb::window {

// "Each run's details go into the import log "PATH"." or, when it could not be opened, that the
// runs go on without it.
std::string ImportLogPlaceLine(const std::string& logFile, bool opened);

}  // namespace qb::window

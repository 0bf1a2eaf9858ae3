// --list: the store as a run would read it, told before converting; nothing is written.
#pragma once
#include <string>

namespace qb::cli {

// Lists the data directory (none given: the one the old program saved) on standard output and
// gives the exit status: 0, or 2 with the run's own warning when a run would read nothing there
// or the code page is unknown. A data directory that is only part of a store is told first, as
// before a run.
int ListStore(const std::string& dataDir, const std::string& codePageName);

}  // namespace qb::cli

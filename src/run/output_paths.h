// Where a run may write: the store is read and never written, so the export file and the import
// log must lie outside the data directory (links resolved), and the export path must name a
// regular file or nothing yet.
#pragma once
#include <optional>
#include <string>

namespace qb {

// The warning that refuses the run, naming the paths; nothing when the paths may be used. An
// empty log path or a data directory that does not exist is not looked at.
std::optional<std::string> RefuseOutputPaths(const std::string& dataDirectory, const std::string& exportFile,
                                             const std::string& importLog);

}  // namespace qb

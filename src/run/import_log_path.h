// Where the import log is kept.
#pragma once
#include <string>

namespace qb {

// "importlog.txt" in the executable's folder; where that folder cannot be written (an installed
// program), in the user's state folder, which is made when missing.
std::string DefaultImportLogPath();

}  // namespace qb

// The warnings of a run that cannot begin or finds nothing to export, each naming the path it is
// about and, for the data directory, where the path came from.
#pragma once
#include <optional>
#include <string>

#include "run/data_dir_choice.h"

namespace qb {

// The export file's folder does not exist.
std::string ExportFolderMissingMessage(const std::string& exportFile);

// The data directory is missing, is no folder, or none was given and none is saved; suggestion:
// the folder the user probably meant (see SuggestDataDirectory).
std::string DataDirectoryMessage(const DataDirChoice& dataDir,
                                 const std::optional<std::string>& suggestion);

// The walk found no collection file, so no export file was written.
std::string NoCollectionsMessage(const std::string& dataDirectory,
                                 const std::optional<std::string>& suggestion);

}  // namespace qb

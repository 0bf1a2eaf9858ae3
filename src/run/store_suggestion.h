// The folder a user probably meant when the one given holds no collections: the data directory
// is the folder whose subfolders hold the collection files, and the likely mistakes are one level
// too high, one too low, or the collection file itself.
#pragma once
#include <optional>
#include <string>

namespace qb {

// Whether one of the folder's subfolders (names without a dot) holds a collection file.
bool HoldsCollections(const std::string& folder);

// For a folder: the first folder below it (a few levels down, nearest first) that holds
// collections, else its parent when that does. For a file: its folder, else that folder's parent.
// None when no such folder is near.
std::optional<std::string> SuggestDataDirectory(const std::string& path);

}  // namespace qb

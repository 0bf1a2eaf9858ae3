// The folder a user probably meant when the one given holds no collections: the data directory
// is the folder whose subfolders hold the collection files, and the likely mistakes are one level
// too high, one too low (a collection folder, named then by the root of its store), or the
// collection file itself.
#pragma once
#include <optional>
#include <string>

namespace qb {

// Whether one of the folder's subfolders (names without a dot) holds a collection file.
bool HoldsCollections(const std::string& folder);

// Whether the walk reads the folder as a collection: it holds a collection file and its name no
// dot.
bool IsCollectionFolder(const std::string& folder);

// The store the folder belongs to: the topmost folder whose collection folders include it (the
// folder itself when it is no collection folder). Given relative, it stays relative while the
// path names the folders above.
std::string StoreRootOf(const std::string& folder);

// For a folder that is a collection folder itself: the root of its store. Otherwise: the first
// folder below it (a few levels down, nearest first) that holds collections, else its parent when
// that does. For a file: its folder, else that folder's parent. Always the root of the store found
// (StoreRootOf). None when no such folder is near.
std::optional<std::string> SuggestDataDirectory(const std::string& path);

}  // namespace qb

// A data directory that is only part of a store: a collection folder itself (the walk enters only
// the folders below it, so its own collection is never read), or a folder that lies beside
// collection folders of the store above it. Such a folder is converted as asked; the shells tell
// the user first, naming the store's root, and the window may offer the whole store instead.
#pragma once
#include <optional>
#include <stop_token>
#include <string>

#include "reader/store_census.h"

namespace qb {

struct PartialStore {
  std::string dataDir;         // as given
  std::string root;            // the store it belongs to (StoreRootOf)
  bool ownCollection = false;  // the data directory holds a collection file itself
  StoreCensus store;           // what the whole store holds
  StoreCensus part;            // what the run reads from the data directory
};

// None when the data directory is no part of a larger store, or holds no collection below it
// (the run then finds nothing and says so). It lists the folders around it and counts the whole
// store, which may take a while: a stop asked for ends it soon, with none.
std::optional<PartialStore> PartOfStore(const std::string& dataDir,
                                        const std::stop_token& stop = {});

// The warning given before the run: which store the folder belongs to, what it holds and what
// the run reads of it.
std::string PartialStoreWarning(const PartialStore& partial);

// The window's question before the run, with the figures of the warning: "This folder is part
// of the store at ... (12 collections, 4,531 clips): only ... converted (...).  Convert the whole
// store?"
std::string PartialStoreQuestion(const PartialStore& partial);

// The sentence the closing summary ends with.
std::string PartialStoreNote(const PartialStore& partial);

}  // namespace qb

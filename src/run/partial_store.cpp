/*
 * Finds out whether a data directory is only part of a larger store, and words the warning,
 * question and note about it. PartOfStore reaches the store's root from the folder itself when
 * that is a collection folder, else from its parent when other collections lie beside it. It then
 * counts the part and the whole, and PartOfStoreText puts both figures into the warning and the
 * question.
 */
#include "run/partial_store.h"

#include "platform/fs.h"
#include "reader/directory_walk.h"
#include "run/figures_text.h"
#include "run/store_suggestion.h"

namespace qb {

namespace {

std::string Figures(const StoreCensus& c) {
  return CountText(c.collections, "collection", "collections") + ", " +
         CountText(c.clips, "clip", "clips");
}

// "part of the store at "/s" (3 collections, 8 clips): only 1 collection below it is converted
// (1 clip)"
std::string PartOfStoreText(const PartialStore& p) {
  std::string text = "part of the store at \"" + p.root + "\" (" + Figures(p.store) + "): ";
  text += p.ownCollection ? "its own collection is not read, and only " : "only ";
  text += CountText(p.part.collections, "collection", "collections") + " below it " +
          (p.part.collections == 1 ? "is" : "are") + " converted (" +
          CountText(p.part.clips, "clip", "clips") + ")";
  return text;
}

// Stops at one character, so a root such as "/" is kept and not emptied.
std::string WithoutSeparator(std::string path) {
  while (path.size() > 1 && platform::EndsWithSeparator(path)) path.pop_back();
  return path;
}

// Whether a subfolder of the parent other than the data directory is a collection folder.
bool CollectionsBeside(const std::string& parent, const std::string& dataDir,
                       const std::stop_token& stop) {
  // Folders are compared by identity, not by name, so the data directory is not taken for its own
  // neighbour when its path is spelled another way.
  const auto self = platform::IdentityOf(dataDir);
  for (const std::string& name : ListSubdirectories(parent)) {
    if (stop.stop_requested()) return false;
    const std::string sibling = platform::EndsWithSeparator(parent)
                                    ? parent + name
                                    : parent + platform::kPathSeparator + name;
    // When the data directory's identity cannot be had, no folder is skipped here.
    if (self && platform::IdentityOf(sibling) == self) continue;
    if (IsCollectionFolder(sibling)) return true;
  }
  return false;
}

std::string ParentFolder(const std::string& folder) {
  // A bare name such as "Recipes" may have no folder part, so the parent is then taken from the
  // canonical path. A folder that is its own parent gives an empty string, which ends the search
  // in PartOfStore.
  std::string parent = platform::FolderOf(folder);
  if (parent.empty())
    parent = platform::FolderOf(WithoutSeparator(platform::CanonicalPath(folder)));
  return parent == folder ? std::string() : parent;
}

}  // namespace

std::optional<PartialStore> PartOfStore(const std::string& dataDir, const std::stop_token& stop) {
  if (!platform::DirectoryExists(dataDir)) return std::nullopt;
  PartialStore p;
  p.dataDir = dataDir;
  const std::string folder = WithoutSeparator(dataDir);
  if (IsCollectionFolder(folder)) {
    p.ownCollection = true;
    p.root = StoreRootOf(folder);
  } else {
    const std::string parent = ParentFolder(folder);
    if (parent.empty() || !CollectionsBeside(parent, folder, stop)) return std::nullopt;
    p.root = StoreRootOf(parent);
  }
  // The part is counted first: when it holds nothing, the longer count of the whole store is
  // spared.
  p.part = CensusOf(dataDir, stop);
  // Nothing below it: the run refuses the folder with its own message, naming the root.
  if (p.part.collections == 0 || stop.stop_requested()) return std::nullopt;
  p.store = CensusOf(p.root, stop);
  // A stop may have cut the count short, so its figures are dropped and not shown to the user.
  if (stop.stop_requested()) return std::nullopt;
  return p;
}

std::string PartialStoreWarning(const PartialStore& p) {
  return "\"" + p.dataDir + "\" is " + PartOfStoreText(p) +
         ".  To convert the whole store, give \"" + p.root + "\".";
}

std::string PartialStoreQuestion(const PartialStore& p) {
  return "This folder is " + PartOfStoreText(p) + ".  Convert the whole store?";
}

std::string PartialStoreNote(const PartialStore& p) {
  return "The data directory is part of the store at \"" + p.root + "\".";
}

}  // namespace qb

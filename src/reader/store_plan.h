// The plan of a store: which folders the walk enters, which links it follows, and which
// collection file, clip data files and image files each folder holds, with their sizes, in the
// walk's order. It is made once, before anything is read; the size of the store is its sum, the
// walk follows it, and the readers look their file names up in it (which of those files are read
// still follows the records).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/dir_handle.h"

namespace qb {

inline constexpr const char* kCollectionFileName = "_COLL.QB4";

// A file a reader may ask for: the collection file, a clip data file, an image file.
struct PlannedFile {
  std::string name;                  // as the folder holds it
  std::string key;                   // ASCII upper case: names are matched without letter case
  std::optional<std::int64_t> size;  // none: not a regular file (a reader's open will say why)
  bool leadsOut = false;             // a link whose target lies outside the data directory
};

// What the walk does with one subdirectory of a folder.
struct PlannedStep {
  enum class Kind {
    Entered,        // opened; `folder` is its plan (a collection folder when it has a file)
    CannotOpen,     // whyNot holds the system's reason
    AlreadyOnPath,  // a link back up the tree: not entered again
    LeadsOut,       // a link out of the data directory
  };
  std::string name;
  Kind kind = Kind::Entered;
  std::size_t folder = 0;
  std::string whyNot;
};

struct PlannedFolder {
  std::string name;        // its entry in its parent; empty for the data directory
  std::size_t parent = 0;  // the folder it lies in (the data directory: itself)
  std::optional<platform::DirIdentity> identity;
  bool listed = true;  // false: whyNotListed says why; only names asked for are found there
  std::string whyNotListed;
  std::vector<PlannedFile> files;  // by key, then by the bytes of the name
  std::vector<PlannedStep> steps;  // its subdirectories in the walk's order; only below a
                                   // collection folder or the data directory
  std::size_t end = 0;             // the index past the folders planned below it

  // The file a reader asking for that name gets: the exact name, else the first by its bytes of
  // those that differ from it only in letter case. None where no such file was listed (in a
  // folder not listed, only a name probed while planning).
  const PlannedFile* Lookup(const std::string& wanted) const;
  // The collection file when the folder holds one inside the data directory.
  const PlannedFile* CollectionFile() const;
};

struct StorePlan {
  bool opened = false;  // false: the data directory could not be opened, for whyNotOpened
  std::string whyNotOpened;
  // The data directory first, then the folders entered, each before those below it; siblings in
  // the walk's order.
  std::vector<PlannedFolder> folders;

  // The bytes of the files of the collection folders that the readers may read: the collection
  // file, each clip data file, and each image file the item reader would open for its number (a
  // .wmf only where no .emf of its number is found); regular files only, none leading out.
  std::int64_t Bytes() const;
  // Those files of one collection folder, each once: its collection file first, then its clip
  // data and image files in the folder's order; none for a folder without a collection file and
  // for the data directory (the walk never reads its own collection file).
  std::vector<const PlannedFile*> ReadableFiles(std::size_t index) const;
  // The folder's path below the data directory, its names joined by '/', with a final '/';
  // empty for the data directory.
  std::string RelativeFolder(std::size_t index) const;
};

// Plans the store below the data directory; links are followed only into root, when given. A stop
// asked for ends the plan at the next folder, short of the rest.
StorePlan PlanStore(const std::string& directory, const platform::DirRoot* root,
                    const std::stop_token& stop = {});

// One folder as the plan holds it: its listing, the candidate files among it (with files) and its
// subdirectories as steps not yet taken (the walk decides them).
PlannedFolder PlanFolder(const platform::DirHandle& handle, const platform::DirRoot* root,
                         bool withFiles);

// The names the readers build: the clip data file of a clip, and the image files of an item, in
// the order the item reader tries them (storage type 1: a bitmap; 2: a metafile).
std::string ClipDataFileName(std::int32_t itemNumber);
std::vector<std::string> ImageFileNames(std::int32_t itemNumber, std::uint8_t storageType);
// Whether a name is one of those in any letter case, its number spelt as the readers spell it.
bool IsClipDataFileName(const std::string& name);
bool IsImageFileName(const std::string& name);

}  // namespace qb

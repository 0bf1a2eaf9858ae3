// The size of a store before it is read: the bytes of the collection files, clip data files and
// image files of the folders the walk will enter, so the progress of the reading can be shown as
// a share.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dir_handle.h"

namespace qb {

// The bytes of each collection file, each clip data file (D<number>.DAT, any letter case) and
// each image file the item reader may open (I<number>.bmp, .emf or .wmf, any letter case) in the
// collection folders below the directory, chosen as the walk chooses them: names without a dot,
// each folder once on a path, links only into the root (when given), and only below folders that
// hold a collection file. Of image files whose names differ only in letter case one counts, the
// one the sidecar lookup finds; a .wmf counts only where no .emf of its number is beside it, as
// the reader takes the .emf first. Folders that cannot be opened or listed add nothing.
std::int64_t StoreBytes(const std::string& directory, const platform::DirRoot* root);

// Whether a file name is one of a clip data file (D, digits, .DAT, any letter case).
bool IsClipDataFileName(const std::string& name);
// Whether a file name is one the item reader builds for an image file, in any letter case: I, a
// clip's number as it is written (no leading zeros), then .bmp, .emf or .wmf.
bool IsImageFileName(const std::string& name);

}  // namespace qb

// Where the export file goes, decided once at the start of a run: the real target's folder held
// open and its name there (a link followed to the file it names), and the path as the user named
// it, for messages. The temporary, its name and the rename are made in that folder.
#pragma once
#include <memory>
#include <string>

#include "platform/output_folder.h"

namespace qb {

struct ExportTarget {
  std::string path;                                      // as named, for messages
  std::shared_ptr<const platform::OutputFolder> folder;  // the real target's folder
  std::string name;                                      // the real target's name in it
};

// The target of the path, links followed; raises FileError naming the path when its links cannot
// be read or the folder they lead to cannot be opened.
ExportTarget OpenExportTarget(const std::string& path);

}  // namespace qb

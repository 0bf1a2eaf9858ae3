/*
 * Resolving the links comes first, since the folder to open is the one they lead to. Both failures
 * name the path as the caller gave it.
 */
#include "export/export_target.h"

#include <cerrno>
#include <cstring>

#include "common/errors.h"

namespace qb {

ExportTarget OpenExportTarget(const std::string& path) {
  const auto resolved = platform::ResolveForWriting(path);
  if (!resolved) {
    throw FileError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  }
  std::string why;
  auto folder = platform::OutputFolder::Open(resolved->folder, &why);
  if (!folder) throw FileError("Cannot create file \"" + path + "\". " + why);
  // Shared, so copies of the target use the one open folder.
  return ExportTarget{path, std::make_shared<const platform::OutputFolder>(std::move(*folder)),
                      resolved->name};
}

}  // namespace qb

#include "run/output_paths.h"

#include "platform/fs.h"

namespace qb {

namespace {

// Whether a file written at the path, links followed, would land in the folder or below it.
bool WritesInto(const std::string& path, const std::string& canonicalFolder) {
  const std::string real = platform::RealPathForWriting(path);
  if (real.empty()) return false;
  return real == canonicalFolder.substr(0, canonicalFolder.size() - 1) ||
         platform::IsInside(platform::FolderOf(real), canonicalFolder);
}

std::string InsideWarning(const char* what, const std::string& path, const std::string& dataDirectory) {
  return std::string(what) + " \"" + path + "\" lies inside the data directory \"" + dataDirectory +
         "\", which is never written.  Select another path, then try again.";
}

}  // namespace

std::optional<std::string> RefuseOutputPaths(const std::string& dataDirectory, const std::string& exportFile,
                                             const std::string& importLog) {
  const platform::PathKind kind = platform::KindOf(exportFile);
  if (kind != platform::PathKind::Missing && kind != platform::PathKind::RegularFile) {
    return "The export file \"" + exportFile + "\" is not a regular file.  Select another path, then try again.";
  }
  std::string store = platform::CanonicalPath(dataDirectory);
  if (dataDirectory.empty() || store.empty()) return std::nullopt;
  if (!platform::EndsWithSeparator(store)) store += platform::kPathSeparator;
  if (WritesInto(exportFile, store)) return InsideWarning("The export file", exportFile, dataDirectory);
  if (!importLog.empty() && WritesInto(importLog, store)) {
    return InsideWarning("The import log", importLog, dataDirectory);
  }
  return std::nullopt;
}

}  // namespace qb

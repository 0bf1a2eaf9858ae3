/*
 * Builds the default export folder and file name, and finds a free name next to a file that
 * already exists. MakeExportDefaults settles the folder and leaves the name to ExportDefaultsIn,
 * which looks at nothing on disk.
 */
#include "run/defaults.h"

#include <cstdio>

#include "platform/fs.h"

namespace qb {

ExportDefaults MakeExportDefaults(const std::string& documentsDir, const std::string& computerName,
                                  const CivilTime& now) {
  const std::string docs = documentsDir.empty() ? std::string("C:") : documentsDir;
  const std::string exportFolder = docs + platform::kPathSeparator + "Quillbox_Export";
  return ExportDefaultsIn(platform::DirectoryExists(exportFolder) ? exportFolder : docs,
                          computerName, now);
}

ExportDefaults ExportDefaultsIn(const std::string& folder, const std::string& computerName,
                                const CivilTime& now) {
  ExportDefaults d;
  d.initialFolder = folder;
  char stamp[32];
  // Each part is padded with zeros, so names from one computer sort by time; 9:07 gives 0907.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute);
  d.fileName = d.initialFolder + platform::kPathSeparator + "Quillbox_5-7-Convert_" + computerName +
               "_" + stamp + ".XML";
  return d;
}

std::string FreeExportName(const std::string& path) {
  if (platform::KindOf(path) == platform::PathKind::Missing) return path;
  const std::size_t nameStart = path.size() - platform::FileNameOf(path).size();
  // A dot at or before the start of the name belongs to a folder or begins a hidden name, so it
  // starts no extension: "/a.b/log" gives "/a.b/log_2" and "/a/.x" gives "/a/.x_2".
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  for (int n = 2;; ++n) {
    std::string candidate = path.substr(0, dot) + "_" + std::to_string(n) + path.substr(dot);
    if (platform::KindOf(candidate) == platform::PathKind::Missing) return candidate;
  }
}

}  // namespace qb

// The start-up defaults the window and the command-line tool share.
#pragma once
#include <string>

#include "common/clock.h"

namespace qb {

// The five clipboard format names registered at start-up, in order.
inline constexpr const char* kStartupFormatNames[] = {"Rich Text Format", "HTML Format",
                                                      "UniformResourceLocator",
                                                      "Clipboard Viewer Ignore", "Quillbox Ping"};

struct ExportDefaults {
  std::string initialFolder;  // the save dialog's initial folder
  std::string fileName;       // the full default export file path
};

// The Documents folder (or "C:" where it cannot be had) followed by "Quillbox_Export" when that
// folder exists, and the name "Quillbox_5-7-Convert_<computer>_<yyyy-mm-dd_hhnn>.XML" in it.
ExportDefaults MakeExportDefaults(const std::string& documentsDir, const std::string& computerName,
                                  const CivilTime& now);

// The same name in a folder chosen otherwise (the window's remembered export folder), which is
// also the save dialog's initial folder.
ExportDefaults ExportDefaultsIn(const std::string& folder, const std::string& computerName,
                                const CivilTime& now);

// The path itself when nothing is there yet, else the first free one of "<name>_2<.ext>",
// "<name>_3<.ext>", ..., so a default name never replaces an earlier export.
std::string FreeExportName(const std::string& path);

}  // namespace qb

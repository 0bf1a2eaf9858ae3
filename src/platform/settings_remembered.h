// What the window remembers from one session to the next: the last data directory and export
// folder, and whether the export is checked after it is written. They are kept in settings of our
// own (Linux: our settings file; Windows: the key HKEY_CURRENT_USER\Software\qb5to7); the old
// program's key is only ever read.
#pragma once
#include <string>

namespace qb::platform {

struct RememberedFolders {
  std::string dataDirectory;  // empty: nothing remembered
  std::string exportFolder;
};

// Our key and its two string values.
inline constexpr const char* kOwnSettingsKey = "Software\\qb5to7";
inline constexpr const char* kRememberedDataDirectory = "DataDirectory";
inline constexpr const char* kRememberedExportFolder = "ExportFolder";
// "1" when the window checks the export after writing it; anything else, or none, is off.
inline constexpr const char* kRememberedCheckExport = "CheckExport";

// From this system's place for them; empty texts where nothing is kept.
RememberedFolders ReadRememberedFolders();
// Into this system's place (made when missing); false when they could not be kept.
bool RememberFolders(const RememberedFolders& folders);

// The same in a settings file of registry text. Writing keeps the file's other keys and lines and
// replaces the file only when the new text is complete.
RememberedFolders ReadRememberedFolders(const std::string& settingsFile);
bool RememberFolders(const std::string& settingsFile, const RememberedFolders& folders);

// The window's "check the export after writing" option: off where nothing is kept; false from
// Remember... when it could not be kept.
bool ReadCheckExportOption();
bool RememberCheckExportOption(bool on);
bool ReadCheckExportOption(const std::string& settingsFile);
bool RememberCheckExportOption(const std::string& settingsFile, bool on);

}  // namespace qb::platform

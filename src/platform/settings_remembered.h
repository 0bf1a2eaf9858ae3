// What the window remembers from one session to the next: the last data directory and export
// folder. They are kept in settings of our own (Linux: our settings file; Windows: the key
// HKEY_CURRENT_USER\Software\qb5to7); the old program's key is only ever read.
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

// From this system's place for them; empty texts where nothing is kept.
RememberedFolders ReadRememberedFolders();
// Into this system's place (made when missing); false when they could not be kept.
bool RememberFolders(const RememberedFolders& folders);

// The same in a settings file of registry text. Writing keeps the file's other keys and lines and
// replaces the file only when the new text is complete.
RememberedFolders ReadRememberedFolders(const std::string& settingsFile);
bool RememberFolders(const std::string& settingsFile, const RememberedFolders& folders);

}  // namespace qb::platform

// Where the data-directory setting is found on a system without a registry of its own.
#pragma once
#include <string>

#include "platform/settings.h"

namespace qb::platform {

// The old program, run under Wine, left its setting in the user hive of a Wine prefix; where there
// is none, our own settings file holds the same key and value, its path written the local way.
struct SettingsLocations {
  std::string winePrefix;    // the prefix folder (holds user.reg, dosdevices/, drive_c/)
  std::string settingsFile;  // our own file
};

// From the environment's values (null where unset): $WINEPREFIX, else $HOME/.wine; and
// $XDG_CONFIG_HOME/qb5to7/settings.reg, else $HOME/.config/qb5to7/settings.reg.
SettingsLocations LocateSettings(const char* winePrefix, const char* home,
                                 const char* xdgConfigHome);

// A Windows path of the prefix ("C:\Users\me\Clips\") as the local path it stands for, through the
// prefix's drive folders (dosdevices/c:, else drive_c for drive C), each name matched without
// regard to letter case. A trailing separator is kept. A path that names no mapped drive is
// returned unchanged.
std::string MapWindowsPath(const std::string& winePrefix, const std::string& windowsPath);

// The setting from those places: the Wine value mapped to a local path, else our file's value
// unchanged, else the empty text.
std::string ReadDataDirectorySetting(const SettingsLocations& where);
// The same, with the place it came from and the places looked in (user.reg of the prefix, our
// file).
DataDirectorySetting FindDataDirectorySetting(const SettingsLocations& where);

}  // namespace qb::platform

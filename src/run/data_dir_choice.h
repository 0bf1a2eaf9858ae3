// The data directory a run reads, and where it came from: chosen by the user, or the default the
// old program (or our settings file) saved.
#pragma once
#include <string>

#include "platform/settings.h"

namespace qb {

struct DataDirChoice {
  std::string path;
  bool chosen = true;                      // given, typed or picked by the user
  platform::DataDirectorySetting setting;  // where the saved default came from, when not chosen
};

DataDirChoice ChosenDataDirectory(std::string path);
// The saved default, looked up now.
DataDirChoice SavedDataDirectory();
DataDirChoice SavedDataDirectory(platform::DataDirectorySetting setting);

// Where the path came from, for messages: "the registry (HKEY_CURRENT_USER\...)", "the Wine prefix
// (/home/me/.wine/user.reg)", "our settings file (...)"; empty for a chosen one or nothing saved.
std::string SettingPlaceText(const platform::DataDirectorySetting& setting);

}  // namespace qb

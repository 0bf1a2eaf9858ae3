/*
 * Makes the record of which data directory a run reads and whether the user chose it, and words
 * the place a saved default came from. Without an argument, SavedDataDirectory looks the setting
 * up and hands it to the other overload.
 */
#include "run/data_dir_choice.h"

namespace qb {

DataDirChoice ChosenDataDirectory(std::string path) {
  return DataDirChoice{std::move(path), true, {}};
}

DataDirChoice SavedDataDirectory() {
  return SavedDataDirectory(platform::FindDataDirectorySetting());
}

DataDirChoice SavedDataDirectory(platform::DataDirectorySetting setting) {
  DataDirChoice choice;
  // The path is copied before the setting is moved below; after the move it could no longer be
  // relied on.
  choice.path = setting.path;
  choice.chosen = false;
  choice.setting = std::move(setting);
  return choice;
}

std::string SettingPlaceText(const platform::DataDirectorySetting& setting) {
  switch (setting.source) {
    case platform::SettingSource::Registry:
      return "the registry (" + setting.place + ")";
    case platform::SettingSource::WinePrefix:
      return "the Wine prefix (" + setting.place + ")";
    case platform::SettingSource::SettingsFile:
      return "our settings file (" + setting.place + ")";
    case platform::SettingSource::None:
      break;
  }
  return {};
}

}  // namespace qb

/*
 * Supplies the calls that take no path by finding our settings file from the environment and
 * handing it to the overloads that take one. The path is worked out afresh on each call.
 */
#include <cstdlib>

#include "platform/settings_posix.h"
#include "platform/settings_remembered.h"

namespace qb::platform {

namespace {

std::string OurSettingsFile() {
  return LocateSettings(std::getenv("WINEPREFIX"), std::getenv("HOME"),
                        std::getenv("XDG_CONFIG_HOME"))
      .settingsFile;
}

}  // namespace

RememberedFolders ReadRememberedFolders() {
  const std::string file = OurSettingsFile();
  return file.empty() ? RememberedFolders{} : ReadRememberedFolders(file);
}

bool RememberFolders(const RememberedFolders& folders) {
  // An empty path is passed on as it is; the overload answers it with false.
  return RememberFolders(OurSettingsFile(), folders);
}

bool ReadCheckExportOption() {
  const std::string file = OurSettingsFile();
  return !file.empty() && ReadCheckExportOption(file);
}

bool RememberCheckExportOption(bool on) { return RememberCheckExportOption(OurSettingsFile(), on); }

}  // namespace qb::platform

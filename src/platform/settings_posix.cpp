/*
 * Finds the data directory by reading registry-text files and, for a value from the Wine hive,
 * turning its Windows path into a local one. LocateSettings builds the candidate places from
 * environment values, FindDataDirectorySetting reads them in order, and MapWindowsPath walks the
 * prefix's folders. The overloads without arguments read the environment on each call and pass the
 * result on. No state is kept between calls.
 */
#include "platform/settings_posix.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/fs.h"
#include "platform/registry_file.h"
#include "platform/settings.h"
#include "platform/settings_text.h"

namespace qb::platform {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged, so letters outside
// ASCII match only in the same case.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The entry of `dir` named `name`: the exact name when it exists, else the first whose name
// matches without regard to letter case, else the name as given.
std::string ResolveName(const std::string& dir, const std::string& name) {
  // With an error code a failing lookup does not throw: it counts as not found, and the listing is
  // tried next.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::path(dir) / name, ec)) return name;
  for (const DirEntry& e : ListDirectory(dir)) {
    if (SameNoCase(e.name, name)) return e.name;
  }
  return name;
}

// The local folder of a drive letter of the prefix, or empty.
std::string DriveRoot(const std::string& prefix, char drive) {
  // Wine names its drive entries in lower case, so drive "C" is looked for as dosdevices/c:.
  const std::string letter(1, Lower(drive));
  std::vector<std::string> candidates{prefix + "/dosdevices/" + letter + ":"};
  if (letter == "c") candidates.push_back(prefix + "/drive_c");
  for (const std::string& c : candidates) {
    if (!DirectoryExists(c)) continue;
    std::error_code ec;
    // A dosdevices entry is usually a symbolic link, such as c: to ../drive_c, and is followed to
    // the real folder. If that fails, the candidate itself is returned.
    const std::filesystem::path real = std::filesystem::canonical(c, ec);
    return ec ? c : real.string();
  }
  return {};
}

// The value in the file; a file that is not read (a FIFO, a device, a huge file) adds why to
// notRead and holds nothing.
std::optional<std::string> ReadFromFile(const std::string& path,
                                        std::vector<std::string>& notRead) {
  std::string whyNot;
  const std::optional<std::string> text = ReadSettingsText(path, &whyNot);
  // A file that is merely missing leaves whyNot empty and so adds nothing here.
  if (!whyNot.empty()) notRead.push_back(whyNot);
  if (!text) return std::nullopt;
  return FindRegistryString(*text, kDataSourceKey, kDataSourceValue);
}

}  // namespace

SettingsLocations LocateSettings(const char* winePrefix, const char* home,
                                 const char* xdgConfigHome) {
  SettingsLocations where;
  const std::string homeDir = IsSet(home) ? std::string(home) : std::string();
  if (IsSet(winePrefix)) {
    where.winePrefix = winePrefix;
  } else if (!homeDir.empty()) {
    where.winePrefix = homeDir + "/.wine";
  }
  // A relative value is ignored, as the XDG rules ask, and the home folder is used instead.
  if (IsSet(xdgConfigHome) && xdgConfigHome[0] == '/') {
    where.settingsFile = std::string(xdgConfigHome) + "/qb5to7/settings.reg";
  } else if (!homeDir.empty()) {
    where.settingsFile = homeDir + "/.config/qb5to7/settings.reg";
  }
  return where;
}

std::string MapWindowsPath(const std::string& winePrefix, const std::string& windowsPath) {
  const bool hasDrive = windowsPath.size() >= 2 && windowsPath[1] == ':' &&
                        ((windowsPath[0] >= 'A' && windowsPath[0] <= 'Z') ||
                         (windowsPath[0] >= 'a' && windowsPath[0] <= 'z'));
  if (!hasDrive || winePrefix.empty()) return windowsPath;
  std::string local = DriveRoot(winePrefix, windowsPath[0]);
  if (local.empty()) return windowsPath;

  // Starts behind the colon. With drive C at /p/drive_c, "C:\Users\me\" yields an empty name, then
  // "Users" and "me", and ends as /p/drive_c/Users/me/ when those names exist so.
  std::size_t pos = 2;
  while (pos < windowsPath.size()) {
    const std::size_t end = windowsPath.find_first_of("\\/", pos);
    const std::string name =
        windowsPath.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Doubled separators give empty names; these and "." add nothing to the path.
    if (!name.empty() && name != ".") {
      if (local.back() != '/') local += '/';
      // Each name is looked up in the folder reached so far, so parents must be resolved before
      // their children. A name found nowhere is kept as given, and the path still maps.
      local += ResolveName(local, name);
    }
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  const char last = windowsPath.back();
  // A root that already ends in a slash, such as "/" for a drive mapped to it, gets no second one.
  if ((last == '\\' || last == '/') && local.back() != '/') local += '/';
  return local;
}

DataDirectorySetting FindDataDirectorySetting(const SettingsLocations& where) {
  DataDirectorySetting found;
  // The first place that holds the value decides, even when the value is empty.
  const auto take = [&found](std::string path, SettingSource source, const std::string& place) {
    found.path = std::move(path);
    // An empty value leaves source and place as they were, so no place is named for it.
    if (!found.path.empty()) {
      found.source = source;
      found.place = place;
    }
  };
  if (!where.winePrefix.empty()) {
    const std::string hive = where.winePrefix + "/user.reg";
    // Noted before the read, so the place is listed even when it has no file or no value.
    found.lookedIn.push_back(hive);
    if (std::optional<std::string> v = ReadFromFile(hive, found.notRead)) {
      take(MapWindowsPath(where.winePrefix, *v), SettingSource::WinePrefix, hive);
      return found;
    }
  }
  if (!where.settingsFile.empty()) {
    found.lookedIn.push_back(where.settingsFile);
    if (std::optional<std::string> v = ReadFromFile(where.settingsFile, found.notRead)) {
      take(*v, SettingSource::SettingsFile, where.settingsFile);
    }
  }
  return found;
}

std::string ReadDataDirectorySetting(const SettingsLocations& where) {
  return FindDataDirectorySetting(where).path;
}

namespace {
SettingsLocations FromEnvironment() {
  return LocateSettings(std::getenv("WINEPREFIX"), std::getenv("HOME"),
                        std::getenv("XDG_CONFIG_HOME"));
}
}  // namespace

std::string ReadDataDirectorySetting() { return ReadDataDirectorySetting(FromEnvironment()); }

DataDirectorySetting FindDataDirectorySetting() {
  return FindDataDirectorySetting(FromEnvironment());
}

}  // namespace qb::platform

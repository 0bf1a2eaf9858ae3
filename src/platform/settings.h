// The one setting the program reads: the old program's default data directory.
#pragma once
#include <string>
#include <vector>

namespace qb::platform {

// Where the old program keeps it, under the current user's settings: a key and a string value.
inline constexpr const char* kDataSourceKey =
    "Software\\Brackwell\\Quillbox5\\DataSources\\My Clips";
inline constexpr const char* kDataSourceValue = "Directory";

// The default data directory, unchanged, or the empty text when the key or the value is missing.
// It only reads: nothing is created or written.
std::string ReadDataDirectorySetting();

// Where a saved data directory was found.
enum class SettingSource {
  None,          // nothing saved in any of the places looked in
  Registry,      // the old program's key (Windows)
  WinePrefix,    // the user hive of a Wine prefix the old program ran in
  SettingsFile,  // our own settings file
};

struct DataDirectorySetting {
  std::string path;  // as ReadDataDirectorySetting gives it; empty with SettingSource::None
  SettingSource source = SettingSource::None;
  std::string place;                  // what held it: the key, the prefix's user.reg, our file
  std::vector<std::string> lookedIn;  // every place looked in, in order
  std::vector<std::string> notRead =
      {};  // why a file looked in was not read (a FIFO, huge), if any
};

// The setting together with where it came from; it only reads.
DataDirectorySetting FindDataDirectorySetting();

}  // namespace qb::platform

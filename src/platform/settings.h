// The one setting the program reads: the old program's default data directory.
#pragma once
#include <string>

namespace qb::platform {

// Where the old program keeps it, under the current user's settings: a key and a string value.
inline constexpr const char* kDataSourceKey = "Software\\Brackwell\\Quillbox5\\DataSources\\My Clips";
inline constexpr const char* kDataSourceValue = "Directory";

// The default data directory, unchanged, or the empty text when the key or the value is missing.
// It only reads: nothing is created or written.
std::string ReadDataDirectorySetting();

}  // namespace qb::platform

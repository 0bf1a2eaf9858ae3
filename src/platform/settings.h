// The one setting the program reads: the old data store's folder, as the version-5 program left it.
#pragma once
#include <string>

namespace qb::platform {

// The default data directory, unchanged; empty when the setting is missing.
std::string ReadDataDirectorySetting();

}  // namespace qb::platform

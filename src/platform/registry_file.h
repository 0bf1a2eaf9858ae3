// Registry text files: the user hive that Wine keeps on disk (user.reg) and our own settings file,
// both made of "[key]" lines, each followed by its '"name"="value"' lines.
#pragma once
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace qb::platform {

// The string value `valueName` of `key` (both matched without regard to ASCII letter case), as
// UTF-8 with the file's escapes resolved. Empty when the key or the value is missing or the value
// is not a string. A key line may name the hive first ("HKEY_CURRENT_USER\...").
std::optional<std::string> FindRegistryString(std::istream& file, std::string_view key,
                                              std::string_view valueName);

// The same over text held in memory.
std::optional<std::string> FindRegistryString(std::string_view text, std::string_view key,
                                              std::string_view valueName);

// Whether two names are equal without regard to ASCII letter case, as keys and value names are
// matched.
bool RegistryNamesEqual(std::string_view a, std::string_view b);

// Whether a "[...]" line (blanks before it already taken off) names the key, as FindRegistryString
// matches it.
bool IsRegistryKeyLine(std::string_view line, std::string_view key);

// The name of a '"name"=...' value line (blanks before it already taken off); nothing for any
// other line.
std::optional<std::string> RegistryValueName(std::string_view line);

}  // namespace qb::platform

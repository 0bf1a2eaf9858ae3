// Changing string values in a registry text file (our own settings file), every other line kept.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::platform {

// A string value as a registry text file writes it: '\' and '"' escaped, control characters as
// escapes ("\n", "\x0001"), every other byte (UTF-8 included) as it is.
std::string EscapeRegistryString(std::string_view value);

// The text with the string values set under the key: a value line of one of the names (matched
// without regard to ASCII letter case) is replaced, a name without one is added after the key's
// last line, and a missing key is added at the end with its backslashes escaped. Every other line,
// the file's line ends and the other keys stay as they were.
std::string SetRegistryStrings(std::string_view text, std::string_view key,
                               const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace qb::platform

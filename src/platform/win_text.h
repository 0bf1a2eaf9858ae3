// Windows only: the one conversion between the program's UTF-8 texts and paths and the wide
// strings of the system's calls, and the long form that lets a wide file call take any length.
#pragma once
#include <string>
#include <string_view>

namespace qb::platform {

// UTF-8 to UTF-16 and back; a byte sequence that is not UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The path as the wide file calls take it: made whole ("." and ".." resolved, '/' turned into
// '\'), and given the "\\?\" prefix when it is too long for the system's short limit. Device names
// ("NUL", "COM1") stay devices. Empty for an empty path.
std::wstring SystemPath(const std::string& utf8Path);
// A whole wide path given the "\\?\" (or "\\?\UNC\") prefix when it is long and has none.
std::wstring LongForm(std::wstring wholePath);
// A path the system gave back, without the long-form prefix, in UTF-8.
std::string FromSystemPath(std::wstring_view wide);

}  // namespace qb::platform

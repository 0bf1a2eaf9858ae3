// Reading a settings or registry text file: only a regular file, opened without waiting, and only
// up to a few MiB; anything else is read as no settings at all, with the reason.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qb::platform {

// A Wine user hive runs to a few hundred KiB: a far larger file is no settings file to hold whole.
inline constexpr std::int64_t kMaxSettingsFileBytes = std::int64_t{8} << 20;

// The file's text. Nothing when there is no file at the path (whyNot left empty), or when it is
// not read: not a regular file (a FIFO, a device), larger than kMaxSettingsFileBytes, or failing
// to open or read; whyNot then says why, naming the file.
std::optional<std::string> ReadSettingsText(const std::string& path, std::string* whyNot);

}  // namespace qb::platform

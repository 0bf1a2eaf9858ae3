// The running program's four-part file version, as the about box and --version show it.
#pragma once
#include <cstdint>
#include <optional>

namespace qb::platform {

struct FileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t release = 0;
  std::uint16_t build = 0;
  bool operator==(const FileVersion&) const = default;
};

// On Windows, the file version of the executable's version resource (empty when it has none);
// elsewhere the version the program was built as.
std::optional<FileVersion> ExecutableFileVersion();

}  // namespace qb::platform

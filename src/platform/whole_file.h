// Reading a file whole into memory, with a cap on its size.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_ref.h"

namespace qb::platform {

// All bytes of the file, read to its end; empty when it holds more than maxBytes (then it is not
// read to its end). Raises FileError when it cannot be opened, InOutError when the system fails
// a read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::int64_t maxBytes);
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const FileRef& file, std::int64_t maxBytes);

}  // namespace qb::platform

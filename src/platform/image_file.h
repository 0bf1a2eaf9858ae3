// Reading an image file whole into memory for the bitmap and metafile loaders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qb::platform {

// The largest image file the loaders take (bigger ones are invalid image data, not read).
inline constexpr std::int64_t kMaxImageFileBytes = std::int64_t{1} << 30;

// All bytes of the file, read to its end. Raises EFileError when it cannot be opened, EInOutError when the system
// fails a read, EInvalidImage when it is larger than kMaxImageFileBytes.
std::vector<std::uint8_t> ReadImageFile(const std::string& path);

}  // namespace qb::platform

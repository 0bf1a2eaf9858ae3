#include "platform/image_file.h"

#include <algorithm>

#include "common/errors.h"
#include "platform/file_stream.h"

namespace qb::platform {

std::vector<std::uint8_t> ReadImageFile(const std::string& path) {
  FileStream stream(path);
  const auto tooLarge = [&path] {
    return EInvalidImage("The image file \"" + path + "\" is larger than " + std::to_string(kMaxImageFileBytes) +
                         " bytes.");
  };
  if (stream.Size() > kMaxImageFileBytes) throw tooLarge();
  // The stated size is a hint only: the file is read to its end (files of the system's own
  // folders state no size).
  std::vector<std::uint8_t> bytes;
  std::size_t want = static_cast<std::size_t>(std::clamp<std::int64_t>(stream.Size() + 1, 4096, kMaxImageFileBytes + 1));
  for (;;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + want);
    const std::size_t got = stream.Read(bytes.data() + at, want);
    bytes.resize(at + got);
    if (bytes.size() > static_cast<std::size_t>(kMaxImageFileBytes)) throw tooLarge();
    if (got < want) return bytes;
    want = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(kMaxImageFileBytes) + 1 - bytes.size());
  }
}

}  // namespace qb::platform

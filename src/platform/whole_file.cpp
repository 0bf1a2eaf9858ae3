#include "platform/whole_file.h"

#include <algorithm>

#include "common/errors.h"
#include "platform/file_stream.h"

namespace qb::platform {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::int64_t maxBytes) {
  return ReadWholeFile(FileRef{nullptr, {}, path}, maxBytes);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const FileRef& file, std::int64_t maxBytes) {
  FileStream stream(file);
  if (stream.Size() > maxBytes) return std::nullopt;
  // The stated size is a hint only: the file is read to its end (files of the system's own
  // folders state no size).
  std::vector<std::uint8_t> bytes;
  std::size_t want =
      static_cast<std::size_t>(std::clamp<std::int64_t>(stream.Size() + 1, 4096, maxBytes + 1));
  for (;;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + want);
    const std::size_t got = stream.Read(bytes.data() + at, want);
    bytes.resize(at + got);
    if (bytes.size() > static_cast<std::size_t>(maxBytes)) return std::nullopt;
    if (got < want) {
      // Read as the file stood when opened: one that changed size since then is not that file.
      if (const auto change = stream.SizeChange()) throw InOutError(*change);
      return bytes;
    }
    want =
        std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(maxBytes) + 1 - bytes.size());
  }
}

}  // namespace qb::platform

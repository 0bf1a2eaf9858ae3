#include "reader/image_file.h"

#include <utility>
#include <vector>

#include "common/errors.h"
#include "platform/whole_file.h"

namespace qb {
namespace {

std::vector<std::uint8_t> ReadImageFile(const std::string& path) {
  std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path, kMaxImageFileBytes);
  if (!bytes) {
    throw InvalidImageError("The image file \"" + path + "\" is larger than " + std::to_string(kMaxImageFileBytes) +
                        " bytes.");
  }
  return std::move(*bytes);
}

// Invalid image data names the file it came from.
template <typename Load>
auto LoadNamingFile(const std::string& path, Load load) {
  std::vector<std::uint8_t> bytes = ReadImageFile(path);
  try {
    return load(std::move(bytes));
  } catch (const InvalidImageError& e) {
    throw InvalidImageError(std::string(e.what()) + " File: \"" + path + "\"");
  }
}

}  // namespace

image::Bitmap LoadBitmapFromFile(const std::string& path) {
  return LoadNamingFile(path, [](const std::vector<std::uint8_t>& bytes) {
    return image::LoadBitmapFromMemory(bytes.data(), bytes.size());
  });
}

image::Metafile LoadMetafileFromFile(const std::string& path) {
  return LoadNamingFile(path, [](std::vector<std::uint8_t> bytes) { return image::LoadMetafile(std::move(bytes)); });
}

}  // namespace qb

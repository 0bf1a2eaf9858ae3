#include "reader/image_file.h"

#include <utility>
#include <vector>

#include "common/errors.h"
#include "platform/whole_file.h"

namespace qb {
namespace {

std::vector<std::uint8_t> ReadImageFile(const platform::FileRef& file) {
  const std::string& path = file.path;
  std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(file, kMaxImageFileBytes);
  if (!bytes) {
    throw InvalidImageError("The image file \"" + path + "\" is larger than " + std::to_string(kMaxImageFileBytes) +
                        " bytes.");
  }
  return std::move(*bytes);
}

// Invalid image data names the file it came from.
template <typename Load>
auto LoadNamingFile(const platform::FileRef& file, Load load) {
  const std::string& path = file.path;
  std::vector<std::uint8_t> bytes = ReadImageFile(file);
  try {
    return load(std::move(bytes));
  } catch (const InvalidImageError& e) {
    throw InvalidImageError(std::string(e.what()) + " File: \"" + path + "\"");
  }
}

}  // namespace

image::Bitmap LoadBitmapFromFile(const std::string& path) {
  return LoadBitmapFromFile(platform::FileRef{nullptr, {}, path});
}

image::Metafile LoadMetafileFromFile(const std::string& path) {
  return LoadMetafileFromFile(platform::FileRef{nullptr, {}, path});
}

image::Bitmap LoadBitmapFromFile(const platform::FileRef& file) {
  return LoadNamingFile(file, [](const std::vector<std::uint8_t>& bytes) {
    return image::LoadBitmapFromMemory(bytes.data(), bytes.size());
  });
}

image::Metafile LoadMetafileFromFile(const platform::FileRef& file) {
  return LoadNamingFile(file, [](std::vector<std::uint8_t> bytes) { return image::LoadMetafile(std::move(bytes)); });
}

}  // namespace qb

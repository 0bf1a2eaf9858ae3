#include "reader/image_file.h"

#include <memory>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "image/stored_rows.h"
#include "platform/codepage.h"
#include "platform/block_file.h"
#include "platform/whole_file.h"

namespace qb {
namespace {

std::vector<std::uint8_t> ReadImageFile(const platform::FileRef& file) {
  const std::string& path = file.path;
  std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(file, kMaxImageFileBytes);
  if (!bytes) {
    throw InvalidImageError("The image file \"" + platform::PathToAnsi(path) + "\" is larger than " +
                            std::to_string(kMaxImageFileBytes) + " bytes.");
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
    throw InvalidImageError(std::string(e.what()) + " File: \"" + platform::PathToAnsi(path) + "\"");
  }
}

// The bytes of an open image file, for the rows a bitmap leaves there.
class OpenImageFile final : public image::FileBytes {
 public:
  explicit OpenImageFile(const platform::FileRef& file) : file_(file) {}
  std::int64_t StatedSize() const { return file_.Size(); }
  std::uint64_t Size() const override { return static_cast<std::uint64_t>(file_.Size()); }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override {
    return file_.ReadAt(static_cast<std::int64_t>(offset), out, count);
  }

 private:
  platform::BlockFile file_;
};

}  // namespace

image::Bitmap LoadBitmapFromFile(const std::string& path) {
  return LoadBitmapFromFile(platform::FileRef{nullptr, {}, path});
}

image::Metafile LoadMetafileFromFile(const std::string& path) {
  return LoadMetafileFromFile(platform::FileRef{nullptr, {}, path});
}

image::Bitmap LoadBitmapFromFile(const platform::FileRef& file) {
  {
    auto open = std::make_shared<OpenImageFile>(file);
    if (open->StatedSize() > kMaxImageFileBytes) {
      throw InvalidImageError("The image file \"" + platform::PathToAnsi(file.path) + "\" is larger than " +
                              std::to_string(kMaxImageFileBytes) + " bytes.");
    }
    if (open->StatedSize() >= kStoredRowsFileBytes) {
      try {
        return image::LoadBitmapFromFileBytes(std::move(open));
      } catch (const InvalidImageError& e) {
        throw InvalidImageError(std::string(e.what()) + " File: \"" + platform::PathToAnsi(file.path) + "\"");
      }
    }
  }
  return LoadNamingFile(file, [](const std::vector<std::uint8_t>& bytes) {
    return image::LoadBitmapFromMemory(bytes.data(), bytes.size());
  });
}

image::Metafile LoadMetafileFromFile(const platform::FileRef& file) {
  return LoadNamingFile(file, [](std::vector<std::uint8_t> bytes) { return image::LoadMetafile(std::move(bytes)); });
}

}  // namespace qb

#include "reader/image_read_ahead.h"

#include <memory>
#include <utility>

#include "reader/image_file.h"
#include "reader/image_file_bytes.h"

namespace qb {

ImageReadAhead::~ImageReadAhead() {
  if (load_.valid()) load_.wait();
}

void ImageReadAhead::Start(const std::string& path, const platform::FileRef& file) {
  if (load_.valid()) load_.wait();
  load_ = {};
  path_.clear();
  std::shared_ptr<ImageFileBytes> open;
  try {
    // Opened here, while the folder's handle is the walk's: the thread reads the open file only.
    open = std::make_shared<ImageFileBytes>(file);
  } catch (const std::exception&) {
    return;  // the load will open it and say why it cannot
  }
  if (open->StatedSize() < kStoredRowsFileBytes || open->StatedSize() > kReadAheadFileBytes) return;
  path_ = path;
  load_ = std::async(std::launch::async, [file, open]() mutable {
    Loaded loaded;
    try {
      loaded.bitmap = LoadBitmapFromFile(file, &loaded.fileBytes, std::move(open));
    } catch (...) {
      loaded.bitmap.reset();  // loaded again by the load itself, which meets the failure anew
    }
    return loaded;
  });
}

std::optional<image::Bitmap> ImageReadAhead::Take(const std::string& path,
                                                  std::int64_t* fileBytes) {
  if (!load_.valid()) return std::nullopt;
  Loaded loaded = load_.get();
  const bool same = path == path_;
  path_.clear();
  if (!same || !loaded.bitmap) return std::nullopt;
  if (fileBytes != nullptr) *fileBytes = loaded.fileBytes;
  return std::move(loaded.bitmap);
}

}  // namespace qb

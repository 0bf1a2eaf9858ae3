// Loading the image files of a store: a file read whole through the platform, then loaded from
// its bytes.
#pragma once
#include <cstdint>
#include <string>

#include "image/bitmap.h"
#include "image/metafile.h"
#include "platform/file_ref.h"

namespace qb {

// The largest image file the loaders take (bigger ones are invalid image data, not read).
inline constexpr std::int64_t kMaxImageFileBytes = std::int64_t{1} << 30;
// A bitmap file of at least this size keeps its file open and its uncompressed rows there, to be
// decoded segment by segment when its PNG is made; a smaller one is read whole and decoded.
inline constexpr std::int64_t kStoredRowsFileBytes = std::int64_t{1} << 22;

// Load a BMP file or a metafile. Raise FileError when the file cannot be opened, InOutError
// for a read failure of the operating system, InvalidImageError when it is larger than
// kMaxImageFileBytes or its data is not a valid image (the message then names the file).
image::Bitmap LoadBitmapFromFile(const std::string& path);
image::Metafile LoadMetafileFromFile(const std::string& path);
// The same, opened through the directory handle where the reference holds one.
image::Bitmap LoadBitmapFromFile(const platform::FileRef& file);
image::Metafile LoadMetafileFromFile(const platform::FileRef& file);

}  // namespace qb

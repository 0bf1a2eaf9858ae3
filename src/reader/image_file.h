// Loading the image files of a store: a small file read whole through the platform, then loaded
// from its bytes; a large one kept open, its bitmap rows or metafile bytes read from it later.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "image/bitmap.h"
#include "image/metafile.h"
#include "platform/file_ref.h"

namespace qb {

class ImageFileBytes;

// The largest image file the loaders take (bigger ones are invalid image data, not read).
inline constexpr std::int64_t kMaxImageFileBytes = std::int64_t{1} << 30;
// A bitmap file of at least this size keeps its file open and its uncompressed rows there, to be
// decoded segment by segment when its PNG is made; a smaller one is read whole and decoded.
inline constexpr std::int64_t kStoredRowsFileBytes = std::int64_t{1} << 22;
// A metafile file of at least this size stays open and its bytes in it, read a piece at a time as
// the export takes them; a smaller one is read whole.
inline constexpr std::int64_t kStoredMetafileFileBytes = std::int64_t{1} << 22;

// Load a BMP file or a metafile. Raise FileError when the file cannot be opened, InOutError
// for a read failure of the operating system, InvalidImageError when it is larger than
// kMaxImageFileBytes or its data is not a valid image (the message then names the file).
image::Bitmap LoadBitmapFromFile(const std::string& path);
image::Metafile LoadMetafileFromFile(const std::string& path);
// The same, opened through the directory handle where the reference holds one. fileBytes, when
// given, is set to the bytes of the file taken: all of one read whole (also when its data proves
// invalid), the size of one kept open to be read later; of one kept open whose data proves invalid
// or fails to read, how far it was read. It is left alone for a file that could not be opened, was
// refused for its size or failed to read whole.
// opened: the file opened already (by ImageReadAhead), used when it is one kept open.
image::Bitmap LoadBitmapFromFile(const platform::FileRef& file, std::int64_t* fileBytes = nullptr,
                                 std::shared_ptr<ImageFileBytes> opened = nullptr);
image::Metafile LoadMetafileFromFile(const platform::FileRef& file,
                                     std::int64_t* fileBytes = nullptr);

// The path of the file a metafile's bytes stay in; null for a metafile that holds its bytes.
const std::string* StoredMetafilePath(const image::Metafile& metafile);
// Reads what the export left unread of a metafile whose bytes stay in its file, so that the file
// meets every check and read failure that reading it whole when loading would have: the bytes its
// file form takes (when the export did not take them), then the rest of the file. Raises
// InvalidImageError naming the file, or InOutError. Nothing for a metafile that holds its bytes.
void ReadRestOfStoredMetafile(const image::Metafile& metafile);
// The message of an error the export met reading a metafile's file: invalid image data names the
// file, as the loaders' messages do.
std::string ImageErrorText(const std::exception& error, const std::string& path);

}  // namespace qb

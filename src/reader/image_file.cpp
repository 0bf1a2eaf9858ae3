/*
 * Loads an image by one of two routes chosen by file size. A file below 4 MiB (4194304 bytes) is
 * read whole and loaded from memory, while a larger one stays open and the image reads from it
 * later. Both routes set fileBytes through Note and add the file's name to an InvalidImageError
 * before passing it on. After an export, ReadRestOfStoredMetafile finishes reading a metafile that
 * stayed open, so it belongs after the last use of the image's bytes.
 */
#include "reader/image_file.h"

#include <memory>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "image/images.h"
#include "image/stored_rows.h"
#include "platform/codepage.h"
#include "platform/whole_file.h"
#include "reader/image_file_bytes.h"

namespace qb {
namespace {

std::string TooLarge(const std::string& path) {
  return "The image file \"" + platform::PathToAnsi(path) + "\" is larger than " +
         std::to_string(kMaxImageFileBytes) + " bytes.";
}

// Appends to the old message, so an error passed through twice would name its file twice; each one
// must come here once only.
InvalidImageError NamingFile(const InvalidImageError& e, const std::string& path) {
  return InvalidImageError(std::string(e.what()) + " File: \"" + platform::PathToAnsi(path) + "\"");
}

std::vector<std::uint8_t> ReadImageFile(const platform::FileRef& file) {
  std::optional<std::vector<std::uint8_t>> bytes =
      platform::ReadWholeFile(file, kMaxImageFileBytes);
  if (!bytes) throw InvalidImageError(TooLarge(file.path));
  return std::move(*bytes);
}

void Note(std::int64_t* fileBytes, std::int64_t bytes) {
  if (fileBytes != nullptr) *fileBytes = bytes;
}

// Invalid image data names the file it came from.
template <typename Load>
auto LoadNamingFile(const platform::FileRef& file, std::int64_t* fileBytes, Load load) {
  // Stays outside the try: the error for a file that is too large already names it, and a failed
  // read must leave fileBytes alone.
  std::vector<std::uint8_t> bytes = ReadImageFile(file);
  // Noted before load is called, because the bytes are moved into it and the count must also stand
  // when they prove invalid.
  Note(fileBytes, static_cast<std::int64_t>(bytes.size()));
  try {
    return load(std::move(bytes));
  } catch (const InvalidImageError& e) {
    throw NamingFile(e, file.path);
  }
}

// The image file opened, when it is large enough to stay open: its bytes are read from it later.
// Null for a smaller one, which is read whole.
std::shared_ptr<ImageFileBytes> OpenWhenLarge(const platform::FileRef& file,
                                              std::int64_t fromBytes) {
  auto open = std::make_shared<ImageFileBytes>(file);
  // Checked before the lower limit: a file of exactly 1073741824 bytes passes, one byte more is
  // refused. On the null return below, the open file is let go and the caller reads the file
  // afresh.
  if (open->StatedSize() > kMaxImageFileBytes) throw InvalidImageError(TooLarge(file.path));
  if (open->StatedSize() < fromBytes) return nullptr;
  return open;
}

// A file kept open: all of it is taken once it loads; what was read of it when it does not.
template <typename Load>
auto LoadKeptOpen(std::shared_ptr<ImageFileBytes> open, const platform::FileRef& file,
                  std::int64_t* fileBytes, Load load) {
  // A second reference, since the first is moved into load; without it the read position could not
  // be asked for after a failure.
  const std::shared_ptr<const ImageFileBytes> read = open;
  try {
    auto image = load(std::move(open));
    Note(fileBytes, read->StatedSize());
    return image;
  } catch (const InvalidImageError& e) {
    Note(fileBytes, static_cast<std::int64_t>(read->ReadEnd()));
    throw NamingFile(e, file.path);
  } catch (...) {
    // Other failures, such as InOutError, keep their type and text, but the bytes read up to then
    // are still counted.
    Note(fileBytes, static_cast<std::int64_t>(read->ReadEnd()));
    throw;
  }
}

// Reads and drops the bytes it is given.
class Dropping final : public image::ByteSink {
 public:
  void Append(const std::uint8_t*, std::size_t) override {}
};

}  // namespace

image::Bitmap LoadBitmapFromFile(const std::string& path) {
  return LoadBitmapFromFile(platform::FileRef{nullptr, {}, path});
}

image::Metafile LoadMetafileFromFile(const std::string& path) {
  return LoadMetafileFromFile(platform::FileRef{nullptr, {}, path});
}

image::Bitmap LoadBitmapFromFile(const platform::FileRef& file, std::int64_t* fileBytes,
                                 std::shared_ptr<ImageFileBytes> opened) {
  // A file handed over with a size outside this range is not used: at 4194303 bytes it falls
  // through to be read whole, and above the upper limit OpenWhenLarge raises the error.
  if (opened && opened->StatedSize() >= kStoredRowsFileBytes &&
      opened->StatedSize() <= kMaxImageFileBytes) {
    return LoadKeptOpen(std::move(opened), file, fileBytes,
                        [](std::shared_ptr<ImageFileBytes> bytes) {
                          return image::LoadBitmapFromFileBytes(std::move(bytes));
                        });
  }
  if (auto open = OpenWhenLarge(file, kStoredRowsFileBytes)) {
    return LoadKeptOpen(std::move(open), file, fileBytes,
                        [](std::shared_ptr<ImageFileBytes> bytes) {
                          return image::LoadBitmapFromFileBytes(std::move(bytes));
                        });
  }
  // The bitmap loader only borrows the bytes for the call, whereas the metafile loader below is
  // given them to own.
  return LoadNamingFile(file, fileBytes, [](const std::vector<std::uint8_t>& bytes) {
    return image::LoadBitmapFromMemory(bytes.data(), bytes.size());
  });
}

image::Metafile LoadMetafileFromFile(const platform::FileRef& file, std::int64_t* fileBytes) {
  if (auto open = OpenWhenLarge(file, kStoredMetafileFileBytes)) {
    return LoadKeptOpen(std::move(open), file, fileBytes,
                        [](std::shared_ptr<ImageFileBytes> bytes) {
                          return image::LoadMetafileFromFileBytes(std::move(bytes));
                        });
  }
  return LoadNamingFile(file, fileBytes, [](std::vector<std::uint8_t> bytes) {
    return image::LoadMetafile(std::move(bytes));
  });
}

// A metafile with no file gives null, as the cast of a null pointer does. The returned string
// belongs to the open file object, so it must not be used after that is gone.
const std::string* StoredMetafilePath(const image::Metafile& metafile) {
  const auto* open = dynamic_cast<const ImageFileBytes*>(metafile.file.get());
  return open != nullptr ? &open->Path() : nullptr;
}

void ReadRestOfStoredMetafile(const image::Metafile& metafile) {
  const auto* open = dynamic_cast<const ImageFileBytes*>(metafile.file.get());
  if (open == nullptr) return;
  try {
    // The export read the file form to its end, or met the file's end, or read none of it.
    if (!open->EndMet() && open->ReadEnd() < metafile.fileBytes) {
      // The conversion is run just for its reads and checks; its output is thrown away.
      Dropping dropped;
      image::MetafileToBytes(metafile, std::size_t{1} << 20, dropped);
    }
  } catch (const InvalidImageError& e) {
    throw NamingFile(e, open->Path());
  }
  // Comes last because it continues from the furthest read, and outside the try because read
  // failures of the system are passed on unnamed.
  open->ReadRest();
}

// Meant for errors met after loading, whose text does not name the file yet; those thrown by the
// loaders already do.
std::string ImageErrorText(const std::exception& error, const std::string& path) {
  if (const auto* invalid = dynamic_cast<const InvalidImageError*>(&error))
    return NamingFile(*invalid, path).what();
  return error.what();
}

}  // namespace qb

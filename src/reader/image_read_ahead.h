// Loading the next bitmap file of a collection folder while the bitmap before it is encoded: its
// headers read and every row read once (the load's check), on a thread of its own, so that the
// encoder's threads do not wait for it and the file is in the system's cache when they read its
// rows. The one place where more than one clip's image is held at once: one bitmap ahead, whose
// rows stay in their file, of a file of at most kReadAheadFileBytes. The load takes the bitmap
// when its file comes; one never asked for is dropped unused, and one whose load failed is loaded
// again from the start, so what is read, logged and written is the same as without it.
#pragma once
#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "image/bitmap.h"
#include "platform/file_ref.h"

namespace qb {

// The largest bitmap file loaded ahead: a wait for a load that is not taken stays short.
inline constexpr std::int64_t kReadAheadFileBytes = std::int64_t{64} << 20;

class ImageReadAhead {
 public:
  ImageReadAhead() = default;
  ~ImageReadAhead();  // waits for a load under way
  ImageReadAhead(const ImageReadAhead&) = delete;
  ImageReadAhead& operator=(const ImageReadAhead&) = delete;

  // Opens the file (found under the path) and loads it on a thread of its own, in place of any
  // bitmap loaded ahead before. Nothing when it cannot be opened or its size is not that of a
  // bitmap kept in its file (kStoredRowsFileBytes to kReadAheadFileBytes): the load then opens it
  // as ever.
  void Start(const std::string& path, const platform::FileRef& file);
  // The bitmap loaded ahead from that path, once its load has ended, with the bytes of the file
  // taken (see LoadBitmapFromFile); none when another file or none was loaded ahead, or its load
  // failed. Either way nothing is loaded ahead any more.
  std::optional<image::Bitmap> Take(const std::string& path, std::int64_t* fileBytes);

 private:
  struct Loaded {
    std::optional<image::Bitmap> bitmap;
    std::int64_t fileBytes = 0;
  };

  std::string path_;
  std::future<Loaded> load_;
};

}  // namespace qb

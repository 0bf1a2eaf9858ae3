// An image file of the store kept open while its image is exported: the rows of a large bitmap
// and the records of a large metafile are read from it in blocks, at any offset. It notes how
// far it has been read, so that what the export leaves can be read after it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "image/file_bytes.h"
#include "platform/block_file.h"
#include "platform/file_ref.h"

namespace qb {

class ImageFileBytes final : public image::FileBytes {
 public:
  // Raises FileError when the file cannot be opened.
  explicit ImageFileBytes(const platform::FileRef& file) : file_(file) {}

  std::int64_t StatedSize() const { return file_.Size(); }
  const std::string& Path() const { return file_.Path(); }
  std::uint64_t Size() const override { return static_cast<std::uint64_t>(file_.Size()); }
  // Raises InOutError when the system fails the read.
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override;

  // The end of the furthest read so far, and whether a read met the file's end.
  std::uint64_t ReadEnd() const { return readEnd_.load(); }
  bool EndMet() const { return endMet_.load(); }
  // Reads and drops what lies after the furthest read, up to the stated size or the file's end.
  void ReadRest() const;

 private:
  platform::BlockFile file_;
  mutable std::atomic<std::uint64_t> readEnd_{0};
  mutable std::atomic<bool> endMet_{false};
};

}  // namespace qb

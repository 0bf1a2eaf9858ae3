// The pixel rows of an uncompressed bitmap left in its file: the PNG encoder decodes the rows of
// one segment at a time from there, so a large image is never held whole in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/bmp_header.h"
#include "image/bmp_pixels.h"
#include "image/bmp_rle.h"
#include "image/file_bytes.h"

namespace qb::image {

class StoredRows {
 public:
  // layout: the checked headers of the bitmap. Run-length data is checked here, once (raising
  // InvalidImageError for its faults), and decoded a band at a time (RleRows).
  StoredRows(BmpLayout layout, std::shared_ptr<const FileBytes> file);

  const BmpLayout& Layout() const { return layout_; }
  std::size_t DecodedRowBytes() const { return decoder_.DecodedRowBytes(); }
  // Decodes `count` rows from top-down row `first` into out (DecodedRowBytes() each), in the
  // form of Bitmap::pixels; stored holds the file's bytes of those rows meanwhile. Raises
  // InvalidImageError when the file no longer holds them or holds an index the colour table lacks.
  void Decode(std::size_t first, std::size_t count, std::vector<std::uint8_t>& stored,
              std::uint8_t* out) const;
  // Reads the file's bytes of `count` rows from top-down row `first` into stored, in the file's
  // order. Raises InvalidImageError when the file no longer holds them.
  void Read(std::size_t first, std::size_t count, std::vector<std::uint8_t>& stored) const;

 private:
  BmpLayout layout_;
  BmpRowDecoder decoder_;
  std::shared_ptr<const FileBytes> file_;
  std::unique_ptr<const RleRows> rle_;  // run-length data only
};

// Loads a BMP file through its bytes. Uncompressed and bit-field pixels stay in the file (the
// bitmap's storedRows), after one pass that checks every index against the colour table;
// run-length data stays there too, after one pass that checks it. Raises InvalidImageError as
// LoadBitmapFromMemory does, with the same messages.
Bitmap LoadBitmapFromFileBytes(std::shared_ptr<const FileBytes> file);

}  // namespace qb::image

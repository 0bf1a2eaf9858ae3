// Run-length compressed BMP pixel data (4 and 8 bits per pixel), decoded a band of rows at a time
// from the file it stays in, so that no more than a band of the bitmap is ever held.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/bmp_header.h"
#include "image/file_bytes.h"

namespace qb::image {

class RleRows {
 public:
  // Reads the whole of the data once, a piece at a time, and checks it: raises InvalidImageError
  // for a run or move beyond the bitmap, data that ends before the last row, and an index the
  // colour table lacks. Notes where each band of stored rows begins in the data, so that any rows
  // can be decoded later without the ones before them.
  RleRows(const BmpLayout& layout, std::shared_ptr<const FileBytes> file);

  // Decodes `count` top-down rows from row `first` into out (one index per pixel, width bytes a
  // row). Pixels that the data skips (delta moves, early end of line or of bitmap) take index 0.
  // Safe to call from several threads at once. Raises InvalidImageError as the constructor does
  // when the file no longer holds what it held, and what the file's reads raise.
  void Decode(std::size_t first, std::size_t count, std::uint8_t* out) const;

  // The bitmap's measures, as the decoding needs them.
  struct Geometry {
    std::uint32_t width = 0, height = 0;
    std::size_t colors = 0;
    bool four = false;  // 4 bits per pixel
    std::uint64_t dataBegin = 0, dataEnd = 0;
  };
  // Where the decoding of the stored rows from a band's first row on begins.
  struct Start {
    std::uint64_t at = 0;  // offset in the file
    std::uint32_t x = 0, y = 0;
  };

 private:
  Geometry g_;
  std::shared_ptr<const FileBytes> file_;
  std::vector<Start> bands_;  // one per kRleBandRows stored rows, bottom row first
};

// Stored rows per band of RleRows' starts.
inline constexpr std::uint32_t kRleBandRows = 16;

}  // namespace qb::image

/*
 * Turns the inflated bytes of a PNG into the digest of its pixels. Take collects pieces of any
 * size in two row buffers, while TakeWhole works inside the caller's buffer; both undo the filters
 * and pass each row to RowPixels, which feeds the digest and counts the row. Rows must come from
 * the top down, since a filter needs the undone row above and the digest runs on from row to row.
 * An object serves one image, taken in one of the two ways.
 */
#include "export/png_pixel_rows.h"

#include <algorithm>
#include <cstring>

#include "export/png_unfilter.h"

namespace qb {

// The palette is kept by reference and must outlive this object. Filters work on whole bytes, so
// bpp_ is at least 1: 4-bit pixels give 4 / 8 = 0, raised to 1. A row is rounded up to whole
// bytes: 5 pixels of 2 bits take 2.
PngPixelRows::PngPixelRows(std::size_t width, std::size_t height, unsigned depth, unsigned channels,
                           const std::vector<std::uint8_t>& palette)
    : width_(width),
      height_(height),
      depth_(depth),
      channels_(channels),
      bpp_(std::max<std::size_t>(1, channels * depth / 8)),
      rowBytes_((width * channels * depth + 7) / 8),
      palette_(palette),
      zeros_(rowBytes_, 0),
      rgb_(width * 3 + 1) {
  const std::size_t entries = palette.size() / 3;
  for (std::size_t v = 0; v < colours_.size(); ++v) {
    const std::uint8_t bytes[4] = {v < entries ? palette[3 * v] : std::uint8_t{0},
                                   v < entries ? palette[3 * v + 1] : std::uint8_t{0},
                                   v < entries ? palette[3 * v + 2] : std::uint8_t{0},
                                   v < entries ? std::uint8_t{0} : kBeyond};
    std::memcpy(&colours_[v], bytes, 4);
  }
}

std::uint64_t PngPixelRows::InflatedBytes(std::uint64_t width, std::uint64_t height, unsigned depth,
                                          unsigned channels) {
  return height * ((width * channels * depth + 7) / 8 + 1);
}

bool PngPixelRows::Take(const std::uint8_t* data, std::size_t size, std::string& problem) {
  // Made at the first use, as TakeWhole does not need them.
  if (rows_[0].empty()) {
    rows_[0].resize(rowBytes_ + 1);
    rows_[1].resize(rowBytes_ + 1);
  }
  while (size > 0) {
    // Tested only while bytes are left, so data that ends exactly with the last row passes.
    if (done_ == height_) {
      problem = "the image data holds more rows than the image";
      return false;
    }
    std::vector<std::uint8_t>& row = rows_[current_];
    const std::size_t take = std::min(size, row.size() - filled_);
    std::memcpy(row.data() + filled_, data, take);
    filled_ += take;
    data += take;
    size -= take;
    if (filled_ == row.size()) {
      filled_ = 0;
      // The other buffer holds the row above, already undone; the 1 skips its filter byte.
      const std::uint8_t* above = done_ == 0 ? zeros_.data() : rows_[1 - current_].data() + 1;
      if (!EndRow(row.data(), above, problem)) return false;
      current_ = 1 - current_;
    }
  }
  return true;
}

bool PngPixelRows::TakeWhole(std::uint8_t* data, std::string& problem) {
  const std::size_t stride = rowBytes_ + 1;
  for (std::size_t y = 0; y < height_;) {
    std::uint8_t* row = data + y * stride;
    const std::uint8_t* above = y == 0 ? zeros_.data() : row - stride + 1;
    // Two rows of Paeth below each other, undone side by side.
    if (y + 1 < height_ && row[0] == 4 && row[stride] == 4 &&
        UnPaethTwoRows(row + 1, row + stride + 1, above, rowBytes_, bpp_)) {
      if (!RowPixels(row + 1, problem) || !RowPixels(row + stride + 1, problem)) return false;
      y += 2;
      continue;
    }
    if (!EndRow(row, above, problem)) return false;
    ++y;
  }
  return true;
}

bool PngPixelRows::EndRow(std::uint8_t* filtered, const std::uint8_t* above, std::string& problem) {
  std::uint8_t* r = filtered + 1;
  if (!UnfilterRow(filtered[0], r, above, rowBytes_, bpp_)) {
    problem = "row " + std::to_string(done_ + 1) + " has the unknown filter " +
              std::to_string(filtered[0]);
    return false;
  }
  return RowPixels(r, problem);
}

bool PngPixelRows::RowPixels(const std::uint8_t* r, std::string& problem) {
  if (channels_ == 3) {
    digest_.Row(r, rowBytes_);  // R, G, B already
    ++done_;
    return true;
  }
  if (channels_ == 1 && depth_ == 8 && !palette_.empty()) return IndexedRow(r, problem);
  for (std::size_t x = 0; x < width_; ++x) {
    std::uint8_t* o = rgb_.data() + 3 * x;
    if (channels_ == 1) {
      // The leftmost pixel lies in the highest bits. At 2 bits, pixel 5 starts at bit 10: byte 1,
      // shifted right by 8 - 2 - 2 = 4, masked with 3.
      const std::size_t bit = x * depth_;
      const unsigned v = (r[bit / 8] >> (8 - depth_ - bit % 8)) & ((1u << depth_) - 1);
      if (palette_.empty()) {
        // Grey is digested unscaled: a 1-bit pixel counts as 0 or 1, not 0 or 255.
        o[0] = o[1] = o[2] = static_cast<std::uint8_t>(v);
      } else if (3 * v + 2 < palette_.size()) {
        std::memcpy(o, palette_.data() + std::size_t{3} * v, 3);
      } else {
        problem = "a palette index beyond the palette in row " + std::to_string(done_ + 1);
        return false;
      }
    } else {
      std::memcpy(o, r + x * channels_, 3);  // the alpha of RGBA left aside
    }
  }
  digest_.Row(rgb_.data(), width_ * 3);
  ++done_;
  return true;
}

// The usual indexed row, a byte a pixel: each colour written as four bytes, the fourth
// overwritten by the next pixel (the row's buffer has a byte to spare).
bool PngPixelRows::IndexedRow(const std::uint8_t* r, std::string& problem) {
  std::uint8_t* o = rgb_.data();
  std::uint32_t any = 0;
  for (std::size_t x = 0; x < width_; ++x, o += 3) {
    const std::uint32_t c = colours_[r[x]];
    // Gathers the fourth bytes of all the colours, so one test after the loop finds an index
    // beyond the palette, before the row is digested.
    any |= c;
    std::memcpy(o, &c, 4);
  }
  // Copied back to bytes, so the fourth is found whatever the machine's byte order.
  std::uint8_t anyBytes[4];
  std::memcpy(anyBytes, &any, 4);
  if (anyBytes[3] == kBeyond) {
    problem = "a palette index beyond the palette in row " + std::to_string(done_ + 1);
    return false;
  }
  digest_.Row(rgb_.data(), width_ * 3);
  ++done_;
  return true;
}

}  // namespace qb

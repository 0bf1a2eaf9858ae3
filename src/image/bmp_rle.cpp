#include "image/bmp_rle.h"

#include <string>

#include "common/errors.h"

namespace qb::image {
namespace {

[[noreturn]] void Invalid(const std::string& what) {
  throw InvalidImageError("Invalid bitmap: " + what + ".");
}

// Follows the position in the bitmap, bottom row first as stored, and writes the pixels when
// it has rows to write to.
class RleCanvas {
 public:
  RleCanvas(const BmpLayout& b, std::uint8_t* out)
      : width_(static_cast<std::uint32_t>(b.width)), height_(static_cast<std::uint32_t>(b.height)),
        colors_(b.colorTable.size()), out_(out) {}

  bool Done() const { return y_ >= height_; }
  void Reserve(std::uint32_t count) const {
    if (count > width_ - x_) Invalid("a run passes the end of a row");
  }
  void Put(std::uint8_t index) {
    if (index >= colors_) {
      Invalid("pixel index " + std::to_string(index) + " is not in the colour table of " +
              std::to_string(colors_) + " entries");
    }
    if (out_ != nullptr) out_[static_cast<std::size_t>(height_ - 1 - y_) * width_ + x_] = index;
    ++x_;
  }
  void EndOfLine() {
    x_ = 0;
    ++y_;
  }
  void Move(std::uint32_t dx, std::uint32_t dy) {
    if (dx > width_ - x_ || dy > height_ - 1 - y_) Invalid("a delta moves outside the bitmap");
    x_ += dx;
    y_ += dy;
  }
  void EndOfBitmap() { y_ = height_; }

 private:
  std::uint32_t width_, height_;
  std::size_t colors_;
  std::uint8_t* out_;
  std::uint32_t x_ = 0, y_ = 0;
};

// Runs the compressed data over the canvas; raises InvalidImageError for its faults.
void Play(const BmpLayout& b, const LeSpan& file, RleCanvas& canvas) {
  const bool four = b.compression == BmpCompression::Rle4;
  const LeSpan data = file.From(b.pixelOffset);
  const std::uint8_t* p = data.data();
  const std::size_t size = data.size();
  std::size_t at = 0;

  while (!canvas.Done()) {
    if (size - at < 2) Invalid("the compressed data ends before the last row");
    const std::uint8_t count = p[at];
    const std::uint8_t value = p[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index, or of two alternating nibbles
      canvas.Reserve(count);
      for (unsigned i = 0; i < count; ++i) {
        canvas.Put(four ? static_cast<std::uint8_t>((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
      }
      continue;
    }
    switch (value) {
      case 0:
        canvas.EndOfLine();
        break;
      case 1:
        canvas.EndOfBitmap();
        break;
      case 2:
        if (size - at < 2) Invalid("the compressed data ends inside a delta");
        canvas.Move(p[at], p[at + 1]);
        at += 2;
        break;
      default: {  // absolute: value literal pixels, padded to a 16-bit boundary
        const std::size_t bytes = four ? (value + 1u) / 2 : value;
        const std::size_t padded = (bytes + 1) / 2 * 2;
        if (size - at < bytes) Invalid("the compressed data ends inside a literal run");
        canvas.Reserve(value);
        for (unsigned i = 0; i < value; ++i) {
          const std::uint8_t byte = p[at + (four ? i / 2 : i)];
          canvas.Put(four ? static_cast<std::uint8_t>((i % 2 == 0) ? byte >> 4 : byte & 0x0F) : byte);
        }
        at += padded <= size - at ? padded : size - at;
      }
    }
  }
}

}  // namespace

std::vector<std::uint8_t> DecodeBmpRle(const BmpLayout& b, const LeSpan& file) {
  // The data is checked before the rows are made: a few bytes can describe a large bitmap.
  RleCanvas check(b, nullptr);
  Play(b, file, check);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
  RleCanvas canvas(b, out.data());
  Play(b, file, canvas);
  return out;
}

}  // namespace qb::image

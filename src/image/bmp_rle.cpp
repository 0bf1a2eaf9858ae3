#include "image/bmp_rle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "common/errors.h"

namespace qb::image {
namespace {

[[noreturn]] void Invalid(const std::string& what) {
  throw InvalidImageError("Invalid bitmap: " + what + ".");
}

// The compressed data read in order from the file, a buffer at a time.
class DataReader {
 public:
  DataReader(const FileBytes& file, std::uint64_t at, std::uint64_t end)
      : file_(file), end_(end), filePos_(at) {}

  // Makes up to n bytes (at most 512) readable at Data(); returns how many there are (fewer only
  // where the data ends).
  std::size_t Ensure(std::size_t n) {
    if (held_ - next_ >= n) return n;
    const std::size_t left = held_ - next_;
    std::memmove(buffer_.data(), buffer_.data() + next_, left);
    filePos_ += next_;
    next_ = 0;
    held_ = left;
    const std::uint64_t from = filePos_ + held_;
    if (from < end_) {
      const auto want =
          static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - held_, end_ - from));
      held_ += FillFrom(file_, from, buffer_.data() + held_, want);
    }
    return std::min(n, held_);
  }
  const std::uint8_t* Data() const { return buffer_.data() + next_; }
  void Advance(std::size_t n) { next_ += n; }
  // The file offset of the next byte.
  std::uint64_t Offset() const { return filePos_ + next_; }

 private:
  const FileBytes& file_;
  std::uint64_t end_;
  std::uint64_t filePos_;  // the file offset of buffer_[0]
  std::size_t next_ = 0, held_ = 0;
  std::array<std::uint8_t, std::size_t{1} << 16> buffer_;
};

// Follows the position in the bitmap, bottom row first as stored, and writes the pixels of the
// stored rows [from, until) where it has rows to write to (out: top-down rows, the first of them
// stored row until - 1).
class Canvas {
 public:
  Canvas(const RleRows::Geometry& g, const RleRows::Start& start, std::uint32_t from,
         std::uint32_t until, std::uint8_t* out)
      : g_(g), x_(start.x), y_(start.y), from_(from), until_(until), out_(out) {}

  bool Done() const { return y_ >= until_; }
  std::uint32_t X() const { return x_; }
  std::uint32_t Y() const { return y_; }
  void Reserve(std::uint32_t count) const {
    if (count > g_.width - x_) Invalid("a run passes the end of a row");
  }
  void Check(std::uint8_t index) const {
    if (index >= g_.colors) {
      Invalid("pixel index " + std::to_string(index) + " is not in the colour table of " +
              std::to_string(g_.colors) + " entries");
    }
  }
  // Where the pixels of the current row go; null when it is not one of those written.
  std::uint8_t* Row() const {
    if (out_ == nullptr || y_ < from_) return nullptr;
    return out_ + static_cast<std::size_t>(until_ - 1 - y_) * g_.width;
  }
  void Skip(std::uint32_t count) { x_ += count; }
  void EndOfLine() {
    x_ = 0;
    ++y_;
  }
  void Move(std::uint32_t dx, std::uint32_t dy) {
    if (dx > g_.width - x_ || dy > g_.height - 1 - y_) Invalid("a delta moves outside the bitmap");
    x_ += dx;
    y_ += dy;
  }
  void EndOfBitmap() { y_ = g_.height; }

 private:
  const RleRows::Geometry& g_;
  std::uint32_t x_, y_;
  std::uint32_t from_, until_;
  std::uint8_t* out_;
};

// Runs the compressed data over the canvas from the reader's position until the canvas is done;
// before each instruction, step(offset, x, y). Raises InvalidImageError for the data's faults.
template <typename Step>
void Play(const RleRows::Geometry& g, DataReader& data, Canvas& canvas, Step step) {
  while (!canvas.Done()) {
    step(data.Offset(), canvas.X(), canvas.Y());
    if (data.Ensure(2) < 2) Invalid("the compressed data ends before the last row");
    const std::uint8_t count = data.Data()[0];
    const std::uint8_t value = data.Data()[1];
    data.Advance(2);
    if (count > 0) {  // a run of one index, or of two alternating nibbles
      canvas.Reserve(count);
      const std::uint8_t a = g.four ? static_cast<std::uint8_t>(value >> 4) : value;
      const std::uint8_t b = g.four ? static_cast<std::uint8_t>(value & 0x0F) : value;
      canvas.Check(a);
      if (count > 1) canvas.Check(b);
      if (std::uint8_t* row = canvas.Row()) {
        std::uint8_t* p = row + canvas.X();
        if (a == b) {
          std::memset(p, a, count);
        } else {
          for (unsigned i = 0; i < count; ++i) p[i] = i % 2 == 0 ? a : b;
        }
      }
      canvas.Skip(count);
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
        if (data.Ensure(2) < 2) Invalid("the compressed data ends inside a delta");
        canvas.Move(data.Data()[0], data.Data()[1]);
        data.Advance(2);
        break;
      default: {  // absolute: value literal pixels, padded to a 16-bit boundary
        const std::size_t bytes = g.four ? (value + 1u) / 2 : value;
        const std::size_t padded = (bytes + 1) / 2 * 2;
        const std::size_t held = data.Ensure(padded);
        if (held < bytes) Invalid("the compressed data ends inside a literal run");
        canvas.Reserve(value);
        const std::uint8_t* src = data.Data();
        std::uint8_t* row = canvas.Row();
        for (unsigned i = 0; i < value; ++i) {
          const std::uint8_t byte = src[g.four ? i / 2 : i];
          const std::uint8_t index =
              g.four ? static_cast<std::uint8_t>((i % 2 == 0) ? byte >> 4 : byte & 0x0F) : byte;
          canvas.Check(index);
          if (row != nullptr) row[canvas.X() + i] = index;
        }
        canvas.Skip(value);
        data.Advance(std::min(padded, held));
      }
    }
  }
}

}  // namespace

RleRows::RleRows(const BmpLayout& layout, std::shared_ptr<const FileBytes> file)
    : file_(std::move(file)) {
  g_.width = static_cast<std::uint32_t>(layout.width);
  g_.height = static_cast<std::uint32_t>(layout.height);
  g_.colors = layout.colorTable.size();
  g_.four = layout.compression == BmpCompression::Rle4;
  g_.dataEnd = file_->Size();
  g_.dataBegin = std::min<std::uint64_t>(layout.pixelOffset, g_.dataEnd);
  // The data is checked before any row is made: a few bytes can describe a large bitmap.
  const std::size_t bandCount = (g_.height + kRleBandRows - 1) / kRleBandRows;
  bands_.reserve(bandCount);
  DataReader data(*file_, g_.dataBegin, g_.dataEnd);
  Canvas check(g_, Start{}, 0, g_.height, nullptr);
  const auto note = [&](std::uint64_t at, std::uint32_t x, std::uint32_t y) {
    while (bands_.size() < bandCount && bands_.size() * kRleBandRows <= y)
      bands_.push_back(Start{at, x, y});
  };
  Play(g_, data, check, note);
  // Bands after the end of the bitmap start where it ended: they hold nothing.
  while (bands_.size() < bandCount) bands_.push_back(Start{data.Offset(), 0, g_.height});
}

void RleRows::Decode(std::size_t first, std::size_t count, std::uint8_t* out) const {
  if (count == 0) return;
  std::memset(out, 0, count * g_.width);
  // Top-down rows [first, first + count) are the stored rows [from, until).
  const auto until = static_cast<std::uint32_t>(g_.height - first);
  const auto from = static_cast<std::uint32_t>(until - count);
  const Start& start = bands_[from / kRleBandRows];
  DataReader data(*file_, start.at, g_.dataEnd);
  Canvas canvas(g_, start, from, until, out);
  Play(g_, data, canvas, [](std::uint64_t, std::uint32_t, std::uint32_t) {});
}

}  // namespace qb::image

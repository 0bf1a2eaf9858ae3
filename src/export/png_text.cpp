#include "export/png_text.h"

#include <algorithm>

#include "export/encodings.h"
#include "image/byte_sink.h"
#include "image/images.h"

namespace qb {
namespace {

// Base64 of bytes that come a piece at a time: whole groups of three are encoded at once, the
// one or two bytes left over wait for the next piece or the end.
class Base64Sink final : public image::ByteSink {
 public:
  explicit Base64Sink(std::string& out) : out_(out) {}

  void Append(const std::uint8_t* data, std::size_t size) override {
    while (carried_ > 0 && carried_ < 3 && size > 0) {
      carry_[carried_++] = *data++;
      --size;
    }
    if (carried_ == 3) {
      Encode(carry_, 3);
      carried_ = 0;
    }
    const std::size_t whole = size / 3 * 3;
    Encode(data, whole);
    for (std::size_t i = whole; i < size; ++i) carry_[carried_++] = data[i];
  }

  void Finish() {
    Encode(carry_, carried_);
    carried_ = 0;
  }

 private:
  void Encode(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::size_t at = out_.size();
    out_.resize(at + Base64Length(size));
    Base64EncodeInto(data, size, out_.data() + at);
  }

  std::string& out_;
  std::uint8_t carry_[3] = {0, 0, 0};
  std::size_t carried_ = 0;
};

}  // namespace

std::string BitmapToPngBase64(const image::Bitmap& bitmap, unsigned threads) {
  std::string text;
  // Room for the longest text the PNG can give: pages of it that are never written are never
  // taken from the system.
  text.reserve(Base64Length(static_cast<std::size_t>(image::PngBytesBound(bitmap))));
  Base64Sink sink(text);
  image::BitmapToPng(bitmap, threads, sink);
  sink.Finish();
  return text;
}

}  // namespace qb

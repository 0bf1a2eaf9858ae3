#include "export/png_text.h"

#include "export/encodings.h"
#include "image/byte_sink.h"
#include "image/images.h"

namespace qb {
namespace {

// Base64 of bytes that come a piece at a time: whole groups of three are encoded at once, the
// one or two bytes left over wait for the next piece or the end. The text goes on in pieces.
class Base64Sink final : public image::ByteSink {
 public:
  explicit Base64Sink(const TextPieceEmit& emit) : emit_(emit) { text_.reserve(kPngTextPieceBytes + 4096); }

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
    // Large pieces are encoded a text piece at a time, so the text held stays one piece.
    constexpr std::size_t kStep = kPngTextPieceBytes / 4 * 3;
    for (std::size_t at = 0; at < whole; at += kStep) Encode(data + at, whole - at < kStep ? whole - at : kStep);
    for (std::size_t i = whole; i < size; ++i) carry_[carried_++] = data[i];
  }

  void Finish() {
    Encode(carry_, carried_);
    carried_ = 0;
    if (!text_.empty()) emit_(text_);
    text_.clear();
  }

 private:
  void Encode(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::size_t at = text_.size();
    text_.resize(at + Base64Length(size));
    Base64EncodeInto(data, size, text_.data() + at);
    if (text_.size() >= kPngTextPieceBytes) {
      emit_(text_);
      text_.clear();
    }
  }

  const TextPieceEmit& emit_;
  std::string text_;
  std::uint8_t carry_[3] = {0, 0, 0};
  std::size_t carried_ = 0;
};

}  // namespace

void ProducePngText(const image::Bitmap& bitmap, unsigned threads, const TextPieceEmit& emit,
                    image::PngWorkers* workers) {
  Base64Sink sink(emit);
  if (workers != nullptr) {
    image::BitmapToPng(bitmap, *workers, sink);
  } else {
    image::BitmapToPng(bitmap, threads, sink);
  }
  sink.Finish();
}

std::string BitmapToPngBase64(const image::Bitmap& bitmap, unsigned threads) {
  std::string text;
  // Room for the longest text the PNG can give: pages of it that are never written are never
  // taken from the system.
  text.reserve(Base64Length(static_cast<std::size_t>(image::PngBytesBound(bitmap))));
  ProducePngText(bitmap, threads, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace qb

/*
 * Turns bytes that arrive in pieces of any size into one continuous Base64 text. Append encodes
 * whole groups of three and carries the rest over; Finish must follow the last Append, as only it
 * encodes an incomplete group and hands on text still held.
 */
#include "export/base64_sink.h"

#include "export/encodings.h"

namespace qb {

Base64Sink::Base64Sink(const TextPieceEmit& emit) : emit_(emit) {
  text_.reserve(kBase64TextPieceBytes + 4096);
}

void Base64Sink::Append(const std::uint8_t* data, std::size_t size) {
  // With one byte carried and five arriving, two complete the group and the other three are
  // encoded directly.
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
  constexpr std::size_t kStep = kBase64TextPieceBytes / 4 * 3;
  // A step is 49152 bytes, a multiple of three, so no padding falls inside the text.
  for (std::size_t at = 0; at < whole; at += kStep)
    Encode(data + at, whole - at < kStep ? whole - at : kStep);
  for (std::size_t i = whole; i < size; ++i) carry_[carried_++] = data[i];
}

void Base64Sink::Finish() {
  Encode(carry_, carried_);
  carried_ = 0;
  if (!text_.empty()) emit_(text_);
  text_.clear();
}

void Base64Sink::Encode(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t at = text_.size();
  text_.resize(at + Base64Length(size));
  Base64EncodeInto(data, size, text_.data() + at);
  if (text_.size() >= kBase64TextPieceBytes) {
    emit_(text_);
    text_.clear();
  }
}

}  // namespace qb

// Base64 of bytes that come a piece at a time, handed on as text in pieces: the DATA text of an
// image item, made as the image's file bytes are, so that neither is held whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/item_data.h"
#include "image/byte_sink.h"

namespace qb {

// Text gathered before it is handed on: little, so that a PNG's text goes into the export while
// its later segments are compressed (by the worker handing its pieces on), not after its last
// one on the caller's thread while the other workers wait, and is held in pages used before.
inline constexpr std::size_t kBase64TextPieceBytes = std::size_t{1} << 16;

// Whole groups of three bytes are encoded at once, the one or two left over wait for the next
// piece or Finish. The text goes to emit in pieces of about kBase64TextPieceBytes (the last one
// shorter); the pieces joined are Base64Encode of all the bytes.
class Base64Sink final : public image::ByteSink {
 public:
  explicit Base64Sink(const TextPieceEmit& emit);
  void Append(const std::uint8_t* data, std::size_t size) override;
  // Encodes what is left over and hands on the rest of the text.
  void Finish();

 private:
  void Encode(const std::uint8_t* data, std::size_t size);

  const TextPieceEmit& emit_;
  std::string text_;
  std::uint8_t carry_[3] = {0, 0, 0};
  std::size_t carried_ = 0;
};

}  // namespace qb

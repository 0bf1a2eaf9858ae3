#include "export/item_data.h"

#include <cstdint>
#include <cstring>

#include "export/encodings.h"
#include "model/data_block.h"

namespace qb {

namespace {
std::string Joined(void (*produce)(const DataBlock&, const TextPieceEmit&), const DataBlock& block) {
  std::string text;
  produce(block, [&text](std::string_view piece) { text.append(piece); });
  return text;
}
}  // namespace

void ProduceTextItemData(const DataBlock& block, const TextPieceEmit& emit) {
  // The text ends at the first byte 0, or with the block.
  const auto* first = block.bytes.data();
  const void* nul = block.bytes.empty() ? nullptr : std::memchr(first, 0, block.bytes.size());
  const std::size_t n = nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - first)
                                       : block.bytes.size();
  for (std::size_t at = 0; at < n; at += kTextPieceBytes) {
    const std::size_t len = n - at < kTextPieceBytes ? n - at : kTextPieceBytes;
    emit(PercentEncode(std::string_view(reinterpret_cast<const char*>(first + at), len)));
  }
}

void ProduceBinaryItemData(const DataBlock& block, const TextPieceEmit& emit) {
  // The exact bytes, zeros included: replacing them would corrupt every binary format.
  const std::size_t n = block.bytes.size();
  std::string piece;
  for (std::size_t at = 0; at < n; at += kBase64PieceBytes) {
    const std::size_t len = n - at < kBase64PieceBytes ? n - at : kBase64PieceBytes;
    piece.resize(Base64Length(len));
    Base64EncodeInto(block.bytes.data() + at, len, piece.data());
    emit(piece);
  }
}

std::string TextItemData(const DataBlock& block) { return Joined(ProduceTextItemData, block); }

std::string BinaryItemData(const DataBlock& block) { return Joined(ProduceBinaryItemData, block); }

}  // namespace qb

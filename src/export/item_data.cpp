#include "export/item_data.h"

#include <cstdint>
#include <cstring>

#include "export/encodings.h"
#include "model/data_block.h"

namespace qb {

void ProduceTextItemBytes(const DataBlock& block, const TextPieceEmit& emit) {
  // The text ends at the first byte 0, or with the block; the rest is read and not used.
  bool ended = false;
  ReadPayloadPieces(block, kTextPieceBytes, [&](const std::uint8_t* data, std::size_t size) {
    if (ended) return;
    const void* nul = std::memchr(data, 0, size);
    const std::size_t n =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data)
                       : size;
    ended = nul != nullptr;
    if (n > 0) emit(std::string_view(reinterpret_cast<const char*>(data), n));
  });
}

void ProduceBinaryItemData(const DataBlock& block, const TextPieceEmit& emit) {
  // The exact bytes, zeros included: replacing them would corrupt every binary format. Every
  // piece but the last is a multiple of 3 bytes, so the pieces' texts join up exactly.
  std::string piece;
  ReadPayloadPieces(block, kBase64PieceBytes, [&](const std::uint8_t* data, std::size_t size) {
    piece.resize(Base64Length(size));
    Base64EncodeInto(data, size, piece.data());
    emit(piece);
  });
}

}  // namespace qb

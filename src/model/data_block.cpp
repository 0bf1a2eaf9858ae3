/*
 * Feeds a payload to a callback in order and in bounded pieces, from memory or from its source.
 */
#include "model/data_block.h"

#include <algorithm>
#include <memory>

namespace qb {

PayloadSource::~PayloadSource() = default;

// pieceBytes must be above zero, or neither loop would advance.
void ReadPayloadPieces(const DataBlock& block, std::size_t pieceBytes,
                       const PayloadPieceTake& take) {
  if (block.Held()) {
    for (std::size_t at = 0; at < block.bytes.size(); at += pieceBytes) {
      take(block.bytes.data() + at, std::min(pieceBytes, block.bytes.size() - at));
    }
    return;
  }
  if (block.length == 0) return;
  // The buffer never exceeds the payload: pieces of 4096 for a length of 100 allocate 100 bytes.
  // Comparing in 64 bits keeps the cast from truncating.
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(pieceBytes, block.length));
  const std::unique_ptr<std::uint8_t[]> piece(new std::uint8_t[want]);
  for (std::uint64_t done = 0; done < block.length;) {
    const auto ask = static_cast<std::size_t>(std::min<std::uint64_t>(want, block.length - done));
    const std::size_t got = block.source->ReadAt(block.offset + done, piece.get(), ask);
    if (got > 0) take(piece.get(), got);
    if (got < ask) return;  // the file ends here now
    done += got;
  }
}

}  // namespace qb

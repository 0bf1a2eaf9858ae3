// The inline payload of a clip-data item: the bytes that followed its record, held in memory when
// small, otherwise a reference to where they lie in their file, read a piece at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/uninit_bytes.h"
#include "model/payload_source.h"

namespace qb {

struct DataBlock {
  UninitBytes bytes;                // the payload, when held (read into without zeroing it first)
  PayloadSource* source = nullptr;  // otherwise where it lies: valid while the item is handed over
  std::uint64_t offset = 0;         // of the payload in the source
  std::uint64_t length = 0;         // the bytes of the payload the source's file holds

  bool Held() const { return source == nullptr; }
  // The payload's size: less than length for a file cut short since it was opened shows only
  // as its pieces are read.
  std::uint64_t Size() const { return Held() ? bytes.size() : length; }
};

using PayloadPieceTake = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Hands the payload to take in order, in pieces of at most pieceBytes (a held payload: its bytes
// in such pieces too; nothing for an empty one). A file cut short ends the pieces early. Raises
// what the source raises.
void ReadPayloadPieces(const DataBlock& block, std::size_t pieceBytes,
                       const PayloadPieceTake& take);

}  // namespace qb

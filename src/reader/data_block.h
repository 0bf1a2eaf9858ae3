// The inline payload of a clip-data item: a block of exactly the announced length, zero-filled.
//
// A payload that the stream cannot deliver in full ends in zeros. Those zeros are not held: the
// block keeps the bytes read and its full length, so a damaged length cannot make the reader
// allocate gigabytes for bytes that never existed.
#pragma once
#include <cstdint>
#include <vector>

namespace qb {

struct TDataBlock {
  std::vector<std::uint8_t> bytes;  // the bytes delivered (at most size)
  std::uint64_t size = 0;           // the block's length; bytes beyond bytes.size() are zero

  std::uint64_t Size() const { return size; }
  std::uint8_t At(std::uint64_t i) const { return i < bytes.size() ? bytes[static_cast<std::size_t>(i)] : 0; }
};

}  // namespace qb

// The inline payload of a clip-data item: the bytes that followed its record.
#pragma once
#include <cstdint>
#include <vector>

namespace qb {

struct DataBlock {
  std::vector<std::uint8_t> bytes;
  std::uint64_t Size() const { return bytes.size(); }
};

}  // namespace qb

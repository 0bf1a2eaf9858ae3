// Little-endian fields appended to (or written into) a byte vector, for the image builders.
#pragma once
#include <cstdint>
#include <vector>

#include "common/le_fields.h"

namespace qb::test {

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  const auto b = ToLittleEndian(value);
  out.insert(out.end(), b.begin(), b.end());
}

template <typename T>
void PutAt(std::vector<std::uint8_t>& out, std::size_t at, T value) {
  const auto b = ToLittleEndian(value);
  for (std::size_t i = 0; i < b.size(); ++i) out[at + i] = b[i];
}

}  // namespace qb::test

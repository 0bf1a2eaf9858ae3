// Appending little-endian fields to a file that a test builds.
#pragma once
#include <cstdint>
#include <vector>

#include "common/le_fields.h"

namespace qb::test {

template <typename T>
void AppendLe(std::vector<std::uint8_t>& out, T value) {
  const auto b = ToLittleEndian(value);
  out.insert(out.end(), b.begin(), b.end());
}

}  // namespace qb::test

// SHA-256 of a byte string as lower-case hex, to compare pixel rows with the corpus's hashes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qb::test {

std::string Sha256Hex(const std::vector<std::uint8_t>& bytes);

}  // namespace qb::test

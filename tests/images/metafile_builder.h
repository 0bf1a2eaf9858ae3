// Builds small metafile files in memory for the metafile tests.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace qb::test {

struct EmfSpec {
  std::array<std::int32_t, 4> frame{0, 0, 2540, 1270};  // left, top, right, bottom in 0.01 mm
  std::uint32_t signature = 0x464D4520;
  std::uint32_t headerSize = 88;
  std::int64_t statedBytes = -1;  // nBytes; -1: the real size without trailing bytes
  std::size_t trailing = 0;       // bytes after the end-of-file record
};

// A header record and an end-of-file record.
std::vector<std::uint8_t> BuildEmf(const EmfSpec& spec);

struct WmfSpec {
  std::array<std::int16_t, 4> box{0, 0, 96, 48};  // left, top, right, bottom
  std::uint16_t inch = 96;
  std::uint16_t type = 1, headerWords = 9, version = 0x300;
  bool placeable = true;
};

// A placeable header (with a wrong checksum and odd reserved bytes, which loading ignores), the
// metafile header, one record and the end record.
std::vector<std::uint8_t> BuildWmf(const WmfSpec& spec);

}  // namespace qb::test

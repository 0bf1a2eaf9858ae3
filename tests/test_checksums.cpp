/*
 * Checks the Adler-32 and CRC-32 functions and their combining step against zlib, which takes the
 * joined bytes in one go.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "image/checksums.h"

namespace qb::image::checksum {
namespace {

std::vector<std::uint8_t> Bytes(std::size_t n, std::uint32_t seed) {
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a few steps, so the byte is taken from bits 16
    // to 23.
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  return v;
}

// The checksum of two parts joined, from the checksums of the parts, as zlib computes it whole.
TEST(Checksums, CombinedPartsGiveTheChecksumOfTheWhole) {
  // Adler-32 counts modulo 65521, so lengths just around it make the second length wrap: 65521
  // becomes 0 and 65522 becomes 1.
  for (const std::size_t second : {std::size_t{0}, std::size_t{1}, std::size_t{65520},
                                   std::size_t{65521}, std::size_t{65522}, std::size_t{200000}}) {
    const auto a = Bytes(777, 1), b = Bytes(second, 2);
    std::vector<std::uint8_t> whole = a;
    whole.insert(whole.end(), b.begin(), b.end());
    const std::uint32_t adlerWhole =
        static_cast<std::uint32_t>(adler32_z(1, whole.data(), whole.size()));
    const std::uint32_t crcWhole =
        static_cast<std::uint32_t>(crc32_z(0, whole.data(), whole.size()));
    // Each part starts afresh, from 1 for Adler and 0 for CRC, so an empty second part must leave
    // the first checksum unchanged.
    EXPECT_EQ(
        Adler32Combine(Adler32(1, a.data(), a.size()), Adler32(1, b.data(), b.size()), b.size()),
        adlerWhole)
        << second;
    EXPECT_EQ(Crc32Combine(Crc32(0, a.data(), a.size()), Crc32(0, b.data(), b.size()), b.size()),
              crcWhole)
        << second;
  }
}

}  // namespace
}  // namespace qb::image::checksum

// The checksums of a PNG file: Adler-32 of the zlib stream's data, CRC-32 of each chunk. Both
// come from libdeflate where the build has it (faster on large data), from zlib otherwise.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qb::image::checksum {

// Continues a checksum over more bytes (start with Adler32's 1 and Crc32's 0).
std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, std::size_t size);
std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

// The checksum of A then B, from those of A and B and B's length.
std::uint32_t Adler32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondSize);
std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondSize);

}  // namespace qb::image::checksum

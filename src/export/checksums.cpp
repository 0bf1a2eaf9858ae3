/*
 * Running checksums over data that comes in pieces, computed by libdeflate where the build has it
 * and otherwise by zlib, with equal results. The Combine functions join the checksums of two
 * adjacent pieces without reading their bytes again.
 */
#include "export/checksums.h"

#include <zlib.h>
#if QB_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace qb::checksum {

std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
#if QB_HAVE_LIBDEFLATE
  return libdeflate_adler32(adler, data, size);
#else
  return static_cast<std::uint32_t>(adler32_z(adler, data, size));
#endif
}

std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
#if QB_HAVE_LIBDEFLATE
  return libdeflate_crc32(crc, data, size);
#else
  return static_cast<std::uint32_t>(crc32_z(crc, data, size));
#endif
}

// second must have been started from 1, the Adler-32 of no bytes.
std::uint32_t Adler32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondSize) {
  return static_cast<std::uint32_t>(adler32_combine64(first, second, static_cast<z_off64_t>(secondSize)));
}

// Here second must have been started from 0.
std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondSize) {
  return static_cast<std::uint32_t>(crc32_combine64(first, second, static_cast<z_off64_t>(secondSize)));
}

}  // namespace qb::checksum

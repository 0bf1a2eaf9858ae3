#include "image/checksums.h"

#include <zlib.h>

#include <limits>
#if QB_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace qb::image::checksum {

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

// zlib's combining functions take the length as z_off_t, which has 32 bits on Windows (and its
// 64-bit variants are not declared there). Adler-32 depends on the length modulo 65521 only; the
// CRC of a longer second part is combined in steps, each one appending zero bytes' worth of shift.
std::uint32_t Adler32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondSize) {
  return static_cast<std::uint32_t>(
      adler32_combine(first, second, static_cast<z_off_t>(secondSize % 65521)));
}

std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondSize) {
  constexpr auto kStep = static_cast<std::size_t>(std::numeric_limits<z_off_t>::max());
  uLong crc = first;
  for (; secondSize > kStep; secondSize -= kStep)
    crc = crc32_combine(crc, 0, static_cast<z_off_t>(kStep));
  return static_cast<std::uint32_t>(crc32_combine(crc, second, static_cast<z_off_t>(secondSize)));
}

}  // namespace qb::image::checksum

/*
 * Gathers one range of a file through repeated ReadAt calls.
 */
#include "image/file_bytes.h"

namespace qb::image {

std::size_t FillFrom(const FileBytes& file, std::uint64_t offset, std::uint8_t* out,
                     std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const std::size_t n = file.ReadAt(offset + got, out + got, count - got);
    // At the file's end got stops growing, so without this the loop would spin.
    if (n == 0) break;
    got += n;
  }
  return got;
}

}  // namespace qb::image

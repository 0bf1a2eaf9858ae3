/*
 * Reads at any offset and keeps a mark of the furthest byte reached, from which ReadRest goes on
 * in 64 KiB blocks.
 */
#include "reader/image_file_bytes.h"

#include <algorithm>
#include <array>

namespace qb {

std::size_t ImageFileBytes::ReadAt(std::uint64_t offset, std::uint8_t* out,
                                   std::size_t count) const {
  const std::size_t got = file_.ReadAt(static_cast<std::int64_t>(offset), out, count);
  if (got < count) endMet_.store(true);
  std::uint64_t end = readEnd_.load();
  // A failed exchange reloads end, so a thread whose read ended lower gives up and the mark never
  // moves back.
  while (offset + got > end && !readEnd_.compare_exchange_weak(end, offset + got)) {
  }
  return got;
}

void ImageFileBytes::ReadRest() const {
  std::array<std::uint8_t, std::size_t{1} << 16> dropped;
  while (!EndMet() && ReadEnd() < Size()) {
    const std::uint64_t at = ReadEnd();
    ReadAt(at, dropped.data(),
           static_cast<std::size_t>(std::min<std::uint64_t>(dropped.size(), Size() - at)));
  }
}

}  // namespace qb

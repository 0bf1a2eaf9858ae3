/*
 * Serves payloads from a stream that only goes forward, skipping a gap by reading through it.
 */
#include "reader/stream_payload.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qb {

std::size_t StreamPayload::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
  const auto at = static_cast<std::uint64_t>(stream_.Position());
  if (offset < at) throw std::logic_error("a payload is read in order only");
  if (offset > at) {
    ReadTo(offset);
    if (static_cast<std::uint64_t>(stream_.Position()) < offset)
      return 0;  // the file ends before it
  }
  return stream_.Read(out, count);
}

void StreamPayload::ReadTo(std::uint64_t end) {
  // Read in pieces no larger than what is left, so the position never passes end: with full reads,
  // 150000 bytes go as 65536, 65536 and 18928.
  std::array<std::uint8_t, std::size_t{1} << 16> dropped;
  while (static_cast<std::uint64_t>(stream_.Position()) < end) {
    const auto left = end - static_cast<std::uint64_t>(stream_.Position());
    const std::size_t n = stream_.Read(
        dropped.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, dropped.size())));
    // The file ended early; without this the loop would never finish.
    if (n == 0) return;
  }
}

}  // namespace qb

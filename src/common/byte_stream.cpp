/*
 * Skips forward by reading into a scratch buffer, and reads from memory that the caller must keep
 * alive.
 */
#include "common/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace qb {

std::int64_t ByteStream::Skip(std::int64_t count) {
  std::uint8_t scratch[4096];
  std::int64_t done = 0;
  while (done < count) {
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(count - done, sizeof scratch));
    const std::size_t got = Read(scratch, want);
    done += static_cast<std::int64_t>(got);
    // Without this stop, a stream at its end would loop here forever.
    if (got < want) break;
  }
  return done;
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count) {
  // pos_ never passes size_, so the subtraction cannot wrap.
  const std::size_t n = std::min(count, size_ - pos_);
  if (n > 0) std::memcpy(buffer, data_ + pos_, n);
  pos_ += n;
  return n;
}

}  // namespace qb

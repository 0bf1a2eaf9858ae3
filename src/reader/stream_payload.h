// The payloads of one file of the store that are not held in memory, read through the stream the
// records are read from: each when its item is handed over, while the stream stands at it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/byte_stream.h"
#include "model/payload_source.h"

namespace qb {

class StreamPayload final : public PayloadSource {
 public:
  explicit StreamPayload(ByteStream& stream) : stream_(stream) {}  // the stream outlives it

  // Reads at the stream's position; an offset beyond it reads up to there first, and one before
  // it is a logic_error (the stream goes forward only).
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;
  // Reads and drops what is left before `end`, so that a payload read in part still meets every
  // read failure a whole read would, and the stream stands after it (or at the file's end).
  void ReadTo(std::uint64_t end);

 private:
  ByteStream& stream_;
};

}  // namespace qb

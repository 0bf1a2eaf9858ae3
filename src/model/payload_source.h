// Where an inline payload that is not held in memory is read from: the file it lies in, read at
// the payload's offset. The reader provides one for each file it hands items of over.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qb {

class PayloadSource {
 public:
  virtual ~PayloadSource();

  // Reads up to count bytes at the offset; fewer only where the file ends (a file cut short).
  // Reads of one payload come in order. Raises InOutError when the system fails the read.
  virtual std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) = 0;
};

}  // namespace qb

// Where an encoder puts the bytes it makes, in order, a piece at a time.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qb::image {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Append(const std::uint8_t* data, std::size_t size) = 0;
};

}  // namespace qb::image

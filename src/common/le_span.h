// Little-endian fields at fixed offsets of a byte span, read through FromLittleEndian.
//
// The readers of image headers check that a header's bytes are present (Holds) and then read its
// fields by offset; reading outside the span is a fault of the caller and raises std::out_of_range.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "common/le_fields.h"

namespace qb {

class LeSpan {
 public:
  LeSpan(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

  bool Holds(std::size_t offset, std::size_t width) const {
    return offset <= size_ && width <= size_ - offset;
  }

  template <typename T>
  T At(std::size_t offset) const {
    if (!Holds(offset, sizeof(T))) throw std::out_of_range("field beyond the end of the data");
    return FromLittleEndian<T>(data_ + offset);
  }

  // The bytes from offset to the end (empty when offset is past the end).
  LeSpan From(std::size_t offset) const {
    return offset >= size_ ? LeSpan(data_ + size_, 0) : LeSpan(data_ + offset, size_ - offset);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace qb

// Segments compressed with ISA-L's quick levels, for the rows of screens that are mostly flat or
// text: its match search runs several times faster than libdeflate's fastest level there, for a
// few hundredths more bytes. Only where the build has ISA-L (QB_HAVE_ISAL).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qb::image::deflate {

class IsalSegments {
 public:
  IsalSegments();
  ~IsalSegments();
  IsalSegments(const IsalSegments&) = delete;
  IsalSegments& operator=(const IsalSegments&) = delete;

  // Appends the segment's deflate blocks to out; unless last, they end byte-aligned without
  // ending the stream. Raises OutOfMemoryError when ISA-L refuses the data.
  void Compress(const std::uint8_t* data, std::size_t size, bool last,
                std::vector<std::uint8_t>& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qb::image::deflate

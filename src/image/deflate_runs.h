// Deflate of filtered rows without a search for matches: each byte a literal, and runs of the
// byte before as matches at distance 1, in blocks that each carry Huffman codes counted on their
// own bytes. Predicted rows of a photograph repeat too little for a match search to pay: its
// time goes into literals, which this coder writes several times faster.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qb::image::deflate {

class RunCoder {
 public:
  // Appends the deflate blocks of the data to out. Unless last, they end at a byte boundary
  // without ending the stream (as a sync flush leaves it), so that more deflate data can follow.
  // The bytes depend only on the data and on last.
  void Compress(const std::uint8_t* data, std::size_t size, bool last,
                std::vector<std::uint8_t>& out);

 public:
  // The codes of every two literals, by the two bytes as a big-endian number (the first byte in
  // the high bits): the first code in the low bits, the second above it; and their total length.
  struct PairTables {
    std::array<std::uint32_t, 65536> codes;
    std::array<std::uint8_t, 65536> lengths;
  };

 private:
  struct Run {
    std::uint32_t at, length;
  };
  std::vector<Run> runs_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::unique_ptr<PairTables> pairs_;  // the codes of every two literals, per block
  std::size_t capacity_ = 0;
};

}  // namespace qb::image::deflate

// Length-limited Huffman codes in the canonical form deflate uses (RFC 1951, 3.2.2).
#pragma once
#include <cstddef>
#include <cstdint>

namespace qb::image::deflate {

// Code lengths for symbols of the given frequencies, none longer than maxBits; symbols of
// frequency 0 get length 0. When fewer than two symbols occur, the first unused ones are given a
// code as well, so that the code is always complete (inflate refuses an incomplete code-length
// code). The same frequencies always give the same lengths.
void HuffmanLengths(const std::uint32_t* freq, std::size_t count, unsigned maxBits,
                    std::uint8_t* lengths);

// The canonical codes of those lengths, bit-reversed for a stream written least significant bit
// first.
void CanonicalCodes(const std::uint8_t* lengths, std::size_t count, std::uint16_t* codes);

}  // namespace qb::image::deflate

// The chunk layer of a PNG file: signature, length, type, data and CRC of each chunk.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb::image::png {

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bitDepth = 8;
  std::uint8_t colorType = 2;  // 2 truecolour, 3 indexed colour
};

// The 8 bytes before a chunk's data (length and type) and the 4 after it (the CRC-32 of type and
// data), for a chunk whose data is written on its own.
std::array<std::uint8_t, 8> ChunkHead(const char (&type)[5], std::size_t size);
std::array<std::uint8_t, 4> ChunkTail(const char (&type)[5], std::size_t size,
                                      std::uint32_t dataCrc);

class ChunkWriter {
 public:
  explicit ChunkWriter(std::vector<std::uint8_t>& out);  // writes the signature

  void Ihdr(const Header& header);
  void Chunk(const char (&type)[5], const std::uint8_t* data, std::size_t size);

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace qb::image::png

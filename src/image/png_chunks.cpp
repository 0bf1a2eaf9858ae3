/*
 * Frames PNG chunks, either as separate head and tail arrays around data the caller writes itself,
 * or whole into a byte vector through ChunkWriter. Both ways share ChunkHead and ChunkTail, so
 * length, type and CRC come out alike. The writer's constructor puts down the signature, and PNG
 * wants Ihdr called next, before other chunks.
 */
#include "image/png_chunks.h"

#include <array>

#include "image/checksums.h"

namespace qb::image::png {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

std::array<std::uint8_t, 8> ChunkHead(const char (&type)[5], std::size_t size) {
  // The length counts the data alone and keeps its low 32 bits, so size must fit them; 13 becomes
  // 0, 0, 0, 13.
  const auto n = static_cast<std::uint32_t>(size);
  return {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
          static_cast<std::uint8_t>(n >> 8),  static_cast<std::uint8_t>(n),
          static_cast<std::uint8_t>(type[0]), static_cast<std::uint8_t>(type[1]),
          static_cast<std::uint8_t>(type[2]), static_cast<std::uint8_t>(type[3])};
}

std::array<std::uint8_t, 4> ChunkTail(const char (&type)[5], std::size_t size,
                                      std::uint32_t dataCrc) {
  // The CRC runs over type, then data; combining joins the two sums from dataCrc and size, without
  // the data bytes.
  const std::uint32_t typeCrc = checksum::Crc32(0, reinterpret_cast<const std::uint8_t*>(type), 4);
  const std::uint32_t crc = checksum::Crc32Combine(typeCrc, dataCrc, size);
  return {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
          static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
}

ChunkWriter::ChunkWriter(std::vector<std::uint8_t>& out) : out_(out) {
  // Appends to what out already holds; out must outlive the writer, which keeps a reference.
  out_.insert(out_.end(), kSignature.begin(), kSignature.end());
}

void ChunkWriter::Chunk(const char (&type)[5], const std::uint8_t* data, std::size_t size) {
  const auto head = ChunkHead(type, size);
  const auto tail = ChunkTail(type, size, checksum::Crc32(0, data, size));
  out_.insert(out_.end(), head.begin(), head.end());
  if (size > 0) out_.insert(out_.end(), data, data + size);
  out_.insert(out_.end(), tail.begin(), tail.end());
}

void ChunkWriter::Ihdr(const Header& h) {
  // Gathers 4 + 4 + 5 = 13 bytes in PNG's fixed field order.
  std::vector<std::uint8_t> d;
  PutBig32(d, h.width);
  PutBig32(d, h.height);
  d.push_back(h.bitDepth);
  d.push_back(h.colorType);
  d.push_back(0);  // compression: deflate
  d.push_back(0);  // filter method: adaptive
  d.push_back(0);  // interlace: none
  Chunk("IHDR", d.data(), d.size());
}

}  // namespace qb::image::png

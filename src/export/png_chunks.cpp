/*
 * Appends a PNG file to the caller's vector: the constructor writes the signature, and each later
 * call adds chunks framed by Chunk with length, type and CRC. The calls put the chunks in the file
 * in the order they are made, so Ihdr comes first and Iend last.
 */
#include "export/png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace qb::png {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The largest IDAT chunk written; a chunk may hold up to 2^31 - 1 bytes.
constexpr std::size_t kMaxIdat = std::size_t{1} << 30;

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

ChunkWriter::ChunkWriter(std::vector<std::uint8_t>& out) : out_(out) {
  out_.insert(out_.end(), kSignature.begin(), kSignature.end());
}

// The type is a literal of four letters, whose closing zero is not written. The data must not lie
// in out_, which may move as it grows.
void ChunkWriter::Chunk(const char (&type)[5], const std::uint8_t* data, std::size_t size) {
  PutBig32(out_, static_cast<std::uint32_t>(size));
  // Kept as an index, since a pointer would not survive the growth of the vector. The CRC starts
  // here, after the length.
  const std::size_t typeAt = out_.size();
  out_.insert(out_.end(), type, type + 4);
  if (size > 0) out_.insert(out_.end(), data, data + size);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32_z(crc, out_.data() + typeAt, 4 + size);
  PutBig32(out_, static_cast<std::uint32_t>(crc));
}

void ChunkWriter::Ihdr(const Header& h) {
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

void ChunkWriter::Idat(const std::uint8_t* stream, std::size_t size) {
  // Each chunk adds 12 bytes to its data, and the last 12 leave room for IEND: 100 bytes reserve
  // 124.
  out_.reserve(out_.size() + size + 12 * (size / kMaxIdat + 1) + 12);
  std::size_t at = 0;
  // An empty stream still gets one empty IDAT.
  do {
    const std::size_t n = std::min(kMaxIdat, size - at);
    Chunk("IDAT", stream + at, n);
    at += n;
  } while (at < size);
}

void ChunkWriter::Iend() { Chunk("IEND", nullptr, 0); }

}  // namespace qb::png

// Little-endian fields of the version-5 files, read through one small set of helpers.
//
// A field that meets the end of the stream keeps its earlier value in the bytes that were not
// delivered: the reader fills the field's current little-endian bytes from the stream as far as
// it goes and decodes the result.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/byte_stream.h"

namespace qb {

template <typename T>
inline std::array<std::uint8_t, sizeof(T)> ToLittleEndian(T value) {
  using U = std::make_unsigned_t<T>;
  auto u = static_cast<U>(value);
  std::array<std::uint8_t, sizeof(T)> b{};
  for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<std::uint8_t>(u >> (8 * i));
  return b;
}

template <typename T>
inline T FromLittleEndian(const std::uint8_t* b) {
  using U = std::make_unsigned_t<T>;
  U u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    u = static_cast<U>(u | static_cast<U>(b[i]) << (8 * i));
  return static_cast<T>(u);
}

// Eight bytes as a little-endian number, in one load where the machine is little-endian.
inline std::uint64_t Load64(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  } else {
    return FromLittleEndian<std::uint64_t>(p);
  }
}

// Reads an integer field in place; returns the number of bytes delivered.
template <typename T>
requires std::is_integral_v<T>
inline std::size_t ReadField(ByteStream& s, T& field) {
  auto bytes = ToLittleEndian(field);
  const std::size_t got = s.Read(bytes.data(), bytes.size());
  field = FromLittleEndian<T>(bytes.data());
  return got;
}

// Reads an 8-byte little-endian IEEE 754 double in place.
inline std::size_t ReadField(ByteStream& s, double& field) {
  std::uint64_t bits;
  std::memcpy(&bits, &field, sizeof bits);
  const std::size_t got = ReadField(s, bits);
  std::memcpy(&field, &bits, sizeof bits);
  return got;
}

// Reads the low byte of a 4-byte field into an 8-bit holder (the other three bytes are dropped).
inline void ReadLowByteOf32(ByteStream& s, std::uint8_t& field) {
  std::uint32_t wide = field;
  ReadField(s, wide);
  field = static_cast<std::uint8_t>(wide & 0xFF);
}

// Skips a field that is read and dropped.
inline void SkipField(ByteStream& s, std::size_t width) {
  s.Skip(static_cast<std::int64_t>(width));
}

// A short string: one length byte, then that many bytes. Bytes not delivered keep the earlier
// text's bytes (zero beyond it), and the text takes the length that was read.
inline void ReadShortString(ByteStream& s, std::string& text) {
  std::uint8_t length = static_cast<std::uint8_t>(text.size() > 255 ? 255 : text.size());
  if (ReadField(s, length) == 0) return;
  text.resize(length, '\0');
  if (length > 0) s.Read(text.data(), length);
}

}  // namespace qb

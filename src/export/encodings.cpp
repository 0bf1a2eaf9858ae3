#include "export/encodings.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>

namespace qb {

static_assert(std::endian::native == std::endian::little, "the table encoders store little-endian words");

namespace {

// For each byte: its encoded form packed little-endian in the low 24 bits and its length on top,
// so the encoder stores 4 bytes and advances by 1 or 3.
struct PercentTable {
  std::array<std::uint32_t, 256> code{};
  constexpr PercentTable() {
    constexpr char hex[] = "0123456789ABCDEF";
    for (unsigned b = 0; b < 256; ++b) {
      const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                        b == ' ' || b == '-' || b == '.' || b == '_';
      if (keep) {
        code[b] = b | 1u << 24;
      } else {
        code[b] = static_cast<std::uint32_t>('%') | static_cast<std::uint32_t>(hex[b >> 4]) << 8 |
                  static_cast<std::uint32_t>(hex[b & 15]) << 16 | 3u << 24;
      }
    }
  }
};
constexpr PercentTable kPercent;

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every 12-bit group as its two Base64 characters, first character in the low byte.
struct PairTable {
  std::array<std::uint16_t, 4096> pair{};
  constexpr PairTable() {
    for (unsigned v = 0; v < 4096; ++v) {
      pair[v] = static_cast<std::uint16_t>(static_cast<unsigned char>(kB64[v >> 6]) |
                                           static_cast<unsigned char>(kB64[v & 63]) << 8);
    }
  }
};
constexpr PairTable kPairs;

}  // namespace

// Bit k is set when byte k of the sixteen at p is in the keep set (letters, digits, space, "-",
// "." and "_").
inline unsigned KeptMask16(const unsigned char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto in = [&v](char lo, char hi) {  // signed compares: bytes of 128 and more fall below lo
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(lo - 1))),
                         _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(hi + 1))));
  };
  const __m128i keep =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(in('A', 'Z'), in('a', 'z')), _mm_or_si128(in('0', '9'), in('-', '.'))),
                   _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_'))));
  return static_cast<unsigned>(_mm_movemask_epi8(keep));
#else
  unsigned mask = 0;
  for (unsigned k = 0; k < 16; ++k) mask |= (kPercent.code[p[k]] >> 24 == 1 ? 1u : 0u) << k;
  return mask;
#endif
}

std::string PercentEncode(std::string_view bytes) {
  // An uninitialised buffer of the largest size: a string of that size would be zeroed first,
  // which costs more than the encoding. One spare byte for the last 4-byte store.
  const std::unique_ptr<char[]> buffer(new char[bytes.size() * 3 + 1]);
  char* o = buffer.get();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const unsigned kept = KeptMask16(in + i);
    if (kept == 0xFFFF) {  // words and spaces, the most of any text: copied as they are
      std::memcpy(o, in + i, 16);
      o += 16;
    } else if (kept == 0) {  // all encoded: every group lands at a fixed place
      for (std::size_t k = 0; k < 16; ++k) std::memcpy(o + 3 * k, &kPercent.code[in[i + k]], 4);
      o += 48;
    } else {
      for (std::size_t k = 0; k < 16; ++k) {
        const std::uint32_t v = kPercent.code[in[i + k]];
        std::memcpy(o, &v, 4);  // little-endian hosts; the top byte is overwritten or cut off
        o += v >> 24;
      }
    }
  }
  for (; i < n; ++i) {
    const std::uint32_t v = kPercent.code[in[i]];
    std::memcpy(o, &v, 4);
    o += v >> 24;
  }
  return std::string(buffer.get(), static_cast<std::size_t>(o - buffer.get()));
}

void Base64EncodeInto(const std::uint8_t* in, std::size_t size, char* out) {
  std::size_t i = 0;
  // Six bytes from one 8-byte load make two 24-bit groups, four character pairs.
  const auto eight = [&kPairs = kPairs](const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    w = __builtin_bswap64(w);
    const auto a = static_cast<std::uint32_t>(w >> 40);
    const auto b = static_cast<std::uint32_t>(w >> 16) & 0xFFFFFF;
    return static_cast<std::uint64_t>(kPairs.pair[a >> 12]) | static_cast<std::uint64_t>(kPairs.pair[a & 0xFFF]) << 16 |
           static_cast<std::uint64_t>(kPairs.pair[b >> 12]) << 32 | static_cast<std::uint64_t>(kPairs.pair[b & 0xFFF]) << 48;
  };
  for (; i + 8 <= size; i += 6) {
    const std::uint64_t c = eight(in + i);
    std::memcpy(out, &c, 8);
    out += 8;
  }
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = static_cast<std::uint32_t>(in[i]) << 16 | static_cast<std::uint32_t>(in[i + 1]) << 8 | in[i + 2];
    const std::uint32_t both = kPairs.pair[v >> 12] | static_cast<std::uint32_t>(kPairs.pair[v & 0xFFF]) << 16;
    std::memcpy(out, &both, 4);
    out += 4;
  }
  const std::size_t rest = size - i;
  if (rest == 1) {
    const std::uint32_t v = static_cast<std::uint32_t>(in[i]) << 16;
    out[0] = kB64[v >> 18];
    out[1] = kB64[v >> 12 & 63];
    out[2] = '=';
    out[3] = '=';
  } else if (rest == 2) {
    const std::uint32_t v = static_cast<std::uint32_t>(in[i]) << 16 | static_cast<std::uint32_t>(in[i + 1]) << 8;
    out[0] = kB64[v >> 18];
    out[1] = kB64[v >> 12 & 63];
    out[2] = kB64[v >> 6 & 63];
    out[3] = '=';
  }
}

std::string Base64Encode(const std::uint8_t* data, std::size_t size) {
  std::string out(Base64Length(size), '\0');
  Base64EncodeInto(data, size, out.data());
  return out;
}

std::string FormatXmlDateTime(DateTime value, const std::optional<TimeZoneBias>& zone) {
  // Halves go to the even neighbour; a value beyond any calendar is held at the ends.
  double ms = std::nearbyint(value * 86400000.0);
  if (!(ms == ms)) ms = 0;  // NaN from a damaged field
  constexpr double kLimit = 9.0e17;
  if (ms > kLimit) ms = kLimit;
  if (ms < -kLimit) ms = -kLimit;
  const CivilTime t = DecodeMilliseconds(static_cast<long long>(ms));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.millisecond);
  std::string text = buf;
  const int bias = zone ? BiasInForce(*zone) : 0;
  if (bias == 0) {
    text += 'Z';
  } else {
    const int a = std::abs(bias);
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", bias < 0 ? '+' : '-', a / 60, a % 60);
    text += buf;
  }
  return text;
}

std::string GuidToText(const Guid& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.d1, g.d2, g.d3,
                g.d4[0], g.d4[1], g.d4[2], g.d4[3], g.d4[4], g.d4[5], g.d4[6], g.d4[7]);
  return buf;
}

}  // namespace qb

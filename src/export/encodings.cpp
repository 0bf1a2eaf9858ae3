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

// The wide Base64 steps need AVX2, chosen at run time; not on Windows, where GCC does not align the
// stack for 32-byte registers.
#if defined(__x86_64__) && !defined(_WIN32) && defined(__GNUC__)
#define QB_BASE64_AVX2 1
#include <immintrin.h>
#endif

namespace qb {

static_assert(std::endian::native == std::endian::little,
              "the table encoders store little-endian words");

namespace {

// For each byte: its encoded form packed little-endian in the low 24 bits and its length on top,
// so the encoder stores 4 bytes and advances by 1 or 3.
struct PercentTable {
  std::array<std::uint32_t, 256> code{};
  constexpr PercentTable() {
    constexpr char hex[] = "0123456789ABCDEF";
    for (unsigned b = 0; b < 256; ++b) {
      const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                        (b >= '0' && b <= '9') || b == ' ' || b == '-' || b == '.' || b == '_';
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
  const __m128i keep = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(in('A', 'Z'), in('a', 'z')),
                   _mm_or_si128(in('0', '9'), in('-', '.'))),
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_'))));
  return static_cast<unsigned>(_mm_movemask_epi8(keep));
#else
  unsigned mask = 0;
  for (unsigned k = 0; k < 16; ++k) mask |= (kPercent.code[p[k]] >> 24 == 1 ? 1u : 0u) << k;
  return mask;
#endif
}

std::size_t PercentEncodeInto(std::string_view bytes, char* out) {
  char* o = out;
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
  return static_cast<std::size_t>(o - out);
}

std::string PercentEncode(std::string_view bytes) {
  // An uninitialised buffer of the largest size: a string of that size would be zeroed first,
  // which costs more than the encoding.
  const std::unique_ptr<char[]> buffer(new char[PercentEncodedBound(bytes.size())]);
  return std::string(buffer.get(), PercentEncodeInto(bytes, buffer.get()));
}

#if defined(QB_BASE64_AVX2)
namespace {

// Twenty-four bytes a step into 32 characters: each 3-byte group is spread over a 32-bit lane, its
// four 6-bit values moved into place by two multiplies, and mapped to the alphabet by one table
// look-up of the offset of their range. Returns the bytes done, a multiple of 24; reads 4 more.
__attribute__((target("avx2"))) std::size_t Base64Avx2(const std::uint8_t* in, std::size_t size,
                                                       char* out) {
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                          1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // The offset from a 6-bit value to its character, by range: A-Z, a-z, 0-9 (ten), "+", "/".
  const __m256i offsets =
      _mm256_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0,  //
                       65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0);
  std::size_t i = 0;
  for (; i + 28 <= size; i += 24) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 12));
    const __m256i v =
        _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), spread);
    // Lane bytes b a c b: the first and third value sit at the top of their 16-bit halves' masks,
    // the second and fourth at the bottom.
    const __m256i first = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi32(0x0FC0FC00)),
                                             _mm256_set1_epi32(0x04000040));
    const __m256i second = _mm256_mullo_epi16(_mm256_and_si256(v, _mm256_set1_epi32(0x003F03F0)),
                                              _mm256_set1_epi32(0x01000010));
    const __m256i values = _mm256_or_si256(first, second);
    // Range 0 (A-Z) gets index 0, 26-51 index 1, 52-61 2 to 11, 62 and 63 12 and 13.
    const __m256i range = _mm256_sub_epi8(_mm256_subs_epu8(values, _mm256_set1_epi8(51)),
                                          _mm256_cmpgt_epi8(values, _mm256_set1_epi8(25)));
    const __m256i chars = _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i / 3 * 4), chars);
  }
  return i;
}

bool HasAvx2() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return has;
}

}  // namespace
#endif

void Base64EncodeInto(const std::uint8_t* in, std::size_t size, char* out) {
  std::size_t i = 0;
#if defined(QB_BASE64_AVX2)
  if (HasAvx2()) {
    i = Base64Avx2(in, size, out);
    out += i / 3 * 4;
  }
#endif
  // Six bytes from one 8-byte load make two 24-bit groups, four character pairs.
  const auto eight = [&kPairs = kPairs](const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    w = __builtin_bswap64(w);
    const auto a = static_cast<std::uint32_t>(w >> 40);
    const auto b = static_cast<std::uint32_t>(w >> 16) & 0xFFFFFF;
    return static_cast<std::uint64_t>(kPairs.pair[a >> 12]) |
           static_cast<std::uint64_t>(kPairs.pair[a & 0xFFF]) << 16 |
           static_cast<std::uint64_t>(kPairs.pair[b >> 12]) << 32 |
           static_cast<std::uint64_t>(kPairs.pair[b & 0xFFF]) << 48;
  };
  for (; i + 8 <= size; i += 6) {
    const std::uint64_t c = eight(in + i);
    std::memcpy(out, &c, 8);
    out += 8;
  }
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = static_cast<std::uint32_t>(in[i]) << 16 |
                            static_cast<std::uint32_t>(in[i + 1]) << 8 | in[i + 2];
    const std::uint32_t both =
        kPairs.pair[v >> 12] | static_cast<std::uint32_t>(kPairs.pair[v & 0xFFF]) << 16;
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
    const std::uint32_t v =
        static_cast<std::uint32_t>(in[i]) << 16 | static_cast<std::uint32_t>(in[i + 1]) << 8;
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
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.millisecond);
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
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.d1, g.d2,
                g.d3, g.d4[0], g.d4[1], g.d4[2], g.d4[3], g.d4[4], g.d4[5], g.d4[6], g.d4[7]);
  return buf;
}

}  // namespace qb

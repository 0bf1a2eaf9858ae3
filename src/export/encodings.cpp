#include "export/encodings.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::string PercentEncode(std::string_view bytes) {
  std::string out;
  out.resize(bytes.size() * 3 + 1);  // one spare byte for the last 4-byte store
  char* o = out.data();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Eight bytes that all pass unchanged are copied at once: most text is words and spaces.
    // A kept byte's length is 1 and an encoded one's 3, so bit 25 of the OR tells any encoded.
    if (i + 8 <= n && ((kPercent.code[in[i]] | kPercent.code[in[i + 1]] | kPercent.code[in[i + 2]] |
                        kPercent.code[in[i + 3]] | kPercent.code[in[i + 4]] | kPercent.code[in[i + 5]] |
                        kPercent.code[in[i + 6]] | kPercent.code[in[i + 7]]) & 1u << 25) == 0) {
      std::memcpy(o, in + i, 8);
      o += 8;
      i += 8;
      continue;
    }
    const std::size_t stop = i + 8 < n ? i + 8 : n;
    for (; i < stop; ++i) {
      const std::uint32_t v = kPercent.code[in[i]];
      std::memcpy(o, &v, 4);  // little-endian hosts; the top byte is overwritten or cut off
      o += v >> 24;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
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

std::string FormatXmlDateTime(TDateTime value, const std::optional<TimeZoneBias>& zone) {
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

std::string GuidToText(const TGuid& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2, g.D3,
                g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
  return buf;
}

}  // namespace qb

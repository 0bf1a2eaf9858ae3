/*
 * Finds the characters that XML text needs as entities and copies text with those replaced. Both
 * escapers share one loop, which searches for the next special character, passes on the plain run
 * before it in one piece, then passes on the entity. The search tests whole blocks first, with
 * SSE2 or with 64-bit words as the build allows, and finishes byte by byte through the entity
 * table.
 */
#include "export/xml_escape.h"

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qb {

namespace {

#if !defined(__SSE2__)
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Nonzero when some byte of x equals c (word-at-a-time test: no byte of x ^ c is zero otherwise).
constexpr std::uint64_t HasByte(std::uint64_t x, unsigned char c) {
  const std::uint64_t y = x ^ (kOnes * c);
  // A zero byte of y borrows and gets its top bit set, while & ~y drops bytes that had it set
  // before. A borrow can also flag the byte above a match, so the result says whether there is
  // one, not where.
  return (y - kOnes) & ~y & kHighs;
}
#endif

// Null means the character stays as it is. A character added here must be added to the block tests
// too, or long texts would skip it.
const char* EntityOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '\'':
      return "&apos;";
    case '"':
      return "&quot;";
    default:
      return nullptr;
  }
}

}  // namespace

std::size_t FindXmlSpecial(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes a step; "&" and "'" differ in the low bit only, "<" and ">" in the next one, so
  // three compares find all five.
  const __m128i ampOrApos = _mm_set1_epi8('\'');
  const __m128i angle = _mm_set1_epi8('>');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i one = _mm_set1_epi8(1);
  const __m128i two = _mm_set1_epi8(2);
  const auto specials = [&](const char* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, one), ampOrApos),
                                                  _mm_cmpeq_epi8(_mm_or_si128(v, two), angle)),
                                     _mm_cmpeq_epi8(v, quote));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  };
  for (; i + 32 <= n; i += 32) {
    const unsigned lo = specials(p + i);
    const unsigned hi = specials(p + i + 16);
    // The second half's mask goes above the first's 16 bits, so the lowest set bit is the earliest
    // hit: lo 0 and hi 0x0004 give i + 18.
    if ((lo | hi) != 0) return i + static_cast<std::size_t>(std::countr_zero(lo | hi << 16));
  }
  for (; i + 16 <= n; i += 16) {
    if (const unsigned m = specials(p + i); m != 0)
      return i + static_cast<std::size_t>(std::countr_zero(m));
  }
#else
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (HasByte(w, '&') | HasByte(w, '<') | HasByte(w, '>') | HasByte(w, '\'') | HasByte(w, '"'))
      break;
  }
#endif
  for (; i < n; ++i) {
    if (EntityOf(p[i]) != nullptr) return i;
  }
  return n;
}

namespace {
// Copies the text to the sink, each special character as its entity.
template <typename Sink>
void EscapeInto(Sink&& append, std::string_view text) {
  while (!text.empty()) {
    const std::size_t i = FindXmlSpecial(text);
    // i is 0 when a special character comes first; the piece is then empty.
    append(text.data(), i);
    if (i == text.size()) return;
    const char* entity = EntityOf(text[i]);
    append(entity, std::strlen(entity));
    text.remove_prefix(i + 1);
  }
}
}  // namespace

void AppendEscaped(ChunkedBuffer& out, std::string_view text) {
  EscapeInto([&out](const char* p, std::size_t n) { out.Append(p, n); }, text);
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  EscapeInto([&out](const char* p, std::size_t n) { out.append(p, n); }, text);
  return out;
}

}  // namespace qb

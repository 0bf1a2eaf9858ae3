#include "export/xml_escape.h"

#include <cstdint>
#include <cstring>

namespace qb {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Nonzero when some byte of x equals c (word-at-a-time test: no byte of x ^ c is zero otherwise).
constexpr std::uint64_t HasByte(std::uint64_t x, unsigned char c) {
  const std::uint64_t y = x ^ (kOnes * c);
  return (y - kOnes) & ~y & kHighs;
}

const char* EntityOf(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    default: return nullptr;
  }
}

}  // namespace

std::size_t FindXmlSpecial(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (HasByte(w, '&') | HasByte(w, '<') | HasByte(w, '>') | HasByte(w, '\'') | HasByte(w, '"')) break;
  }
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

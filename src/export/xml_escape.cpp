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

void AppendEscaped(ChunkedBuffer& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t i = FindXmlSpecial(text);
    out.Append(text.data(), i);
    if (i == text.size()) return;
    out.Append(EntityOf(text[i]));
    text.remove_prefix(i + 1);
  }
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t i = FindXmlSpecial(text);
    out.append(text.data(), i);
    if (i == text.size()) break;
    out.append(EntityOf(text[i]));
    text.remove_prefix(i + 1);
  }
  return out;
}

}  // namespace qb

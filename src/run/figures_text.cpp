/*
 * Turns counts and byte sizes into text for people, with whole figures going through Thousands for
 * their commas.
 */
#include "run/figures_text.h"

#include <cmath>
#include <cstdio>

namespace qb {

std::string Thousands(std::int64_t n) {
  const std::string digits = std::to_string(n);
  // The minus sign is kept out of the grouping; counted as a digit it would turn -531 into
  // "-,531".
  const std::size_t sign = n < 0 ? 1 : 0;
  std::string text = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string CountText(std::int64_t n, const char* one, const char* many) {
  return Thousands(n) + " " + (n == 1 ? one : many);
}

std::string SizeText(std::int64_t bytes) {
  if (bytes < 1024) return CountText(bytes, "byte", "bytes");
  const char* units[] = {"KB", "MB", "GB", "TB"};
  double v = static_cast<double>(bytes) / 1024.0;
  int u = 0;
  // Stops at the last unit, so a very large size stays in TB and may pass 1,024.
  while (v >= 1024.0 && u < 3) {
    v /= 1024.0;
    ++u;
  }
  if (v < 10) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", v, units[u]);
    return text;
  }
  return Thousands(std::llround(v)) + " " + units[u];
}

}  // namespace qb

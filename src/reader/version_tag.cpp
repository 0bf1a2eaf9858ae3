/*
 * Takes version numbers out of record tags. Collection and clip records go through the lenient
 * conversion, which always yields a number; clip data items are converted strictly and can throw.
 */
#include "reader/version_tag.h"

#include <string>

#include "common/errors.h"

namespace qb {

namespace {
int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  // A letter has a value of 10 or more, so it ends a decimal number but not a hexadecimal one.
  return v < base ? v : -1;
}
}  // namespace

std::int32_t LenientNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  std::int64_t value = 0;
  bool anyDigit = false;
  for (; i < s.size(); ++i) {
    const int d = DigitValue(s[i], base);
    if (d < 0) break;
    value = value * base + d;
    // Clamped at each digit, so the next multiplication cannot overflow 64 bits however long the
    // text is.
    if (value > INT32_MAX) value = INT32_MAX;
    anyDigit = true;
  }
  if (!anyDigit) return 0;
  // So "-12" gives -12, but "-12x" gives 12.
  if (i < s.size()) return static_cast<std::int32_t>(value);  // a character stopped it: no sign
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t RecordVersion(std::string_view tag, bool clipTags) {
  if (tag.size() != 8) return 0;
  const std::string_view head = tag.substr(0, 4);
  if (head != "COLL" && !(clipTags && head == "CLIP")) return 0;
  // The fifth character is skipped unchecked: "COLLV104" gives 104.
  return LenientNumber(tag.substr(5, 3));
}

std::int32_t ClipDataVersion(std::string_view tag) {
  if (tag.size() < 10 || tag.substr(0, 9) != "TCLIPDATA") return 0;
  // A tag of exactly 10 characters leaves this empty, which throws below. At most three characters
  // are taken, so the value cannot overflow.
  const std::string_view digits = tag.substr(10, 3);
  std::size_t i = 0;
  while (i < digits.size() && digits[i] == ' ') ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
  std::int32_t value = 0;
  const std::size_t first = i;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
    value = value * 10 + (digits[i] - '0');
  // Unlike the lenient conversion, trailing blanks fail too: " 12" gives 12, "12 " throws.
  if (i == first || i != digits.size()) {
    throw ConvertError("'" + std::string(digits) + "' is not a valid integer value");
  }
  return negative ? -value : value;
}

}  // namespace qb

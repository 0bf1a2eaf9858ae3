/*
 * Reads string values out of registry text, one line at a time. FindRegistryString goes through
 * the lines until one names the key, then tries each line after it as a value line until the value
 * turns up or another key line begins. Key names, value names and values all go through
 * ReadEscaped, which feeds an Unescaper that turns escapes into UTF-8. The last three functions
 * offer the same matching for single lines, so an editor of such text agrees with the reader on
 * what a line names.
 */
#include "platform/registry_file.h"

#include <cstdint>
#include <sstream>

namespace qb::platform {

namespace {

// Writes one code point in one to four bytes: 0xE9 is below 0x800, so it becomes 0xC0 | 3 and 0x80
// | 0x29, the bytes C3 A9. Surrogates are not checked for here; Unescaper pairs or replaces them
// first.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Collects the characters of an escaped string. Escapes give UTF-16 code units ("\x" and octal,
// as Wine writes what is not plain ASCII); raw bytes are taken as UTF-8 already.
class Unescaper {
 public:
  // A high surrogate is held back in high_ until the next unit shows whether it has a partner.
  // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half without its partner
  // becomes U+FFFD, and the unit after a lone high half is still handled in its own right.
  void Unit(std::uint32_t u) {
    if (high_ != 0) {
      const std::uint32_t hi = high_;
      high_ = 0;
      if (u >= 0xDC00 && u <= 0xDFFF) {
        AppendUtf8(out_, 0x10000 + ((hi - 0xD800) << 10) + (u - 0xDC00));
        return;
      }
      AppendUtf8(out_, 0xFFFD);
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      high_ = u;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      AppendUtf8(out_, 0xFFFD);
    } else {
      AppendUtf8(out_, u);
    }
  }
  void Byte(char c) {
    // A raw byte cannot complete a pair, so a waiting high surrogate is written as U+FFFD first,
    // which keeps the output in input order.
    Flush();
    out_ += c;
  }
  std::string Take() {
    Flush();
    return std::move(out_);
  }

 private:
  void Flush() {
    if (high_ != 0) AppendUtf8(out_, 0xFFFD);
    high_ = 0;
  }
  std::string out_;
  std::uint32_t high_ = 0;
};

// Reads an escaped text from line[pos] up to the unescaped `close` character. On success pos
// stands after that character.
std::optional<std::string> ReadEscaped(std::string_view line, std::size_t& pos, char close) {
  Unescaper u;
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == close) return u.Take();
    // A backslash that is the line's last character has nothing to escape and is kept as it is;
    // the loop then ends with no closing character found.
    if (c != '\\' || pos >= line.size()) {
      u.Byte(c);
      continue;
    }
    const char e = line[pos++];
    switch (e) {
      case 'a':
        u.Unit(7);
        break;
      case 'b':
        u.Unit(8);
        break;
      case 'e':
        u.Unit(27);
        break;
      case 'f':
        u.Unit(12);
        break;
      case 'n':
        u.Unit(10);
        break;
      case 'r':
        u.Unit(13);
        break;
      case 't':
        u.Unit(9);
        break;
      case 'v':
        u.Unit(11);
        break;
      case 'x': {
        std::uint32_t v = 0;
        int digits = 0;
        // Takes four digits at most, so "\x00e9a" is U+00E9 followed by an "a". With fewer digits
        // the escape ends at the first character that is not hexadecimal.
        while (digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0) {
          v = v * 16 + static_cast<std::uint32_t>(HexDigit(line[pos++]));
          ++digits;
        }
        if (digits == 0) {
          u.Byte('x');
        } else {
          u.Unit(v);
        }
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          std::uint32_t v = static_cast<std::uint32_t>(e - '0');
          // Up to three octal digits, the first already in v: "\351" gives 3 * 64 + 5 * 8 + 1 =
          // 233, which is U+00E9.
          for (int digits = 1;
               digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++digits) {
            v = v * 8 + static_cast<std::uint32_t>(line[pos++] - '0');
          }
          u.Unit(v);
        } else {
          u.Byte(e);  // "\\", "\"", "\[" and "\]" stand for the character itself
        }
    }
  }
  return std::nullopt;  // no closing character
}

// Folds only A to Z; the bytes of other UTF-8 characters must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The hive in front is optional and may be in its long or short form. The name must be longer than
// the hive's prefix, so a bare prefix matches no key.
bool KeyMatches(std::string_view name, std::string_view key) {
  if (EqualsNoCase(name, key)) return true;
  for (std::string_view hive : {"HKEY_CURRENT_USER\\", "HKCU\\"}) {
    if (name.size() > hive.size() && EqualsNoCase(name.substr(0, hive.size()), hive) &&
        EqualsNoCase(name.substr(hive.size()), key)) {
      return true;
    }
  }
  return false;
}

// Whether a "[...]" line names the key. Wine escapes the backslashes of key names, a hand-written
// or exported file does not: either spelling is accepted.
bool IsKeyLine(std::string_view line, std::string_view key) {
  // Starts after the '[', which callers have checked for. An unescaped spelling such as
  // "[Software\Foo]" loses its backslash in ReadEscaped and fails the first comparison, so the raw
  // text up to the first ']' is compared as well. Whatever follows the closing bracket is ignored.
  std::size_t pos = 1;
  const std::optional<std::string> unescaped = ReadEscaped(line, pos, ']');
  if (unescaped && KeyMatches(*unescaped, key)) return true;
  const std::size_t close = line.find(']');
  return close != std::string_view::npos && KeyMatches(line.substr(1, close - 1), key);
}

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  return pos;
}

// Other lets the search go on to the next line; NotString means the name was found with a value
// that cannot be returned, which ends the search.
enum class ValueLine { Other, NotString, String };

// Reads a '"name"=...' line; for a string value of the name, `value` receives it.
ValueLine ReadValueLine(std::string_view line, std::string_view valueName, std::string& value) {
  if (line.empty() || line[0] != '"') return ValueLine::Other;
  std::size_t pos = 1;
  const std::optional<std::string> name = ReadEscaped(line, pos, '"');
  if (!name || !EqualsNoCase(*name, valueName)) return ValueLine::Other;
  pos = SkipBlanks(line, pos);
  if (pos >= line.size() || line[pos] != '=') return ValueLine::Other;
  pos = SkipBlanks(line, pos + 1);
  const std::string_view rest = line.substr(pos);
  constexpr std::string_view kExpandable = "str(2):";
  // An expandable string has this prefix before its opening quote. It is skipped and the text is
  // returned with its variables unexpanded; other types, such as dword, fail the quote check
  // below.
  if (rest.substr(0, kExpandable.size()) == kExpandable) pos += kExpandable.size();
  if (pos >= line.size() || line[pos] != '"') return ValueLine::NotString;
  ++pos;
  std::optional<std::string> text = ReadEscaped(line, pos, '"');
  // A string without its closing quote on the same line counts as no string, so a cut-off value is
  // never returned.
  if (!text) return ValueLine::NotString;
  value = std::move(*text);
  return ValueLine::String;
}

}  // namespace

// Only the first section that names the key is searched: the next line that starts with '[' ends
// the search, even if it names the same key again.
std::optional<std::string> FindRegistryString(std::istream& file, std::string_view key,
                                              std::string_view valueName) {
  std::string raw;
  bool inKey = false;
  while (std::getline(file, raw)) {
    std::string_view line = raw;
    // getline removes only the '\n', so a file with Windows line ends leaves a '\r' on each line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(SkipBlanks(line, 0));
    if (!line.empty() && line[0] == '[') {
      if (inKey) return std::nullopt;  // the key ended without the value
      inKey = IsKeyLine(line, key);
      continue;
    }
    if (!inKey) continue;
    std::string value;
    switch (ReadValueLine(line, valueName, value)) {
      case ValueLine::String:
        return value;
      case ValueLine::NotString:
        return std::nullopt;
      case ValueLine::Other:
        break;
    }
  }
  return std::nullopt;
}

std::optional<std::string> FindRegistryString(std::string_view text, std::string_view key,
                                              std::string_view valueName) {
  std::istringstream in{std::string(text)};
  return FindRegistryString(in, key, valueName);
}

bool RegistryNamesEqual(std::string_view a, std::string_view b) { return EqualsNoCase(a, b); }

bool IsRegistryKeyLine(std::string_view line, std::string_view key) {
  return !line.empty() && line[0] == '[' && IsKeyLine(line, key);
}

// Unlike ReadValueLine, this does not look at what follows the '=', so a dword or binary value
// gives its name too. Without the '=' a quoted text is not a value line.
std::optional<std::string> RegistryValueName(std::string_view line) {
  if (line.empty() || line[0] != '"') return std::nullopt;
  std::size_t pos = 1;
  std::optional<std::string> name = ReadEscaped(line, pos, '"');
  if (!name) return std::nullopt;
  pos = SkipBlanks(line, pos);
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  return name;
}

}  // namespace qb::platform

/*
 * Sets string values in registry text by building a new list of lines in one pass over the old
 * ones. Each line is recognised through a trimmed view, with the matching functions of
 * registry_file.h, but kept lines are copied from the raw text with their indent and '\r'. Within
 * the key, matching value lines are replaced and missing ones are inserted when its section ends;
 * if no line names the key, a new section goes at the end.
 */
#include "platform/registry_file_edit.h"

#include <cstdio>

#include "platform/registry_file.h"

namespace qb::platform {

namespace {

std::string_view WithoutIndent(std::string_view line) {
  std::size_t pos = 0;
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  line.remove_prefix(pos);
  // With the '\r' gone, a blank line of a file with Windows line ends counts as empty too.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string ValueLine(const std::string& name, const std::string& value) {
  return "\"" + EscapeRegistryString(name) + "\"=\"" + EscapeRegistryString(value) + "\"";
}

// The file's lines without their '\n'; a final line break gives no empty line after it.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string EscapeRegistryString(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast keeps UTF-8 bytes out of this branch where char is signed and they would be
        // negative.
        if (static_cast<unsigned char>(c) < 0x20) {
          char code[8];
          // Four digits are written because the reader takes up to four: with "\x1" before a "2",
          // it would read 0x12. The six characters and the terminator fit in the buffer.
          std::snprintf(code, sizeof code, "\\x%04x", static_cast<unsigned>(c));
          out += code;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string SetRegistryStrings(std::string_view text, std::string_view key,
                               const std::vector<std::pair<std::string, std::string>>& values) {
  const std::vector<std::string> lines = SplitLines(text);
  // The first line decides the line ends of what is added; kept lines hold on to their own '\r'.
  const bool crlf = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r';
  const std::string eol = crlf ? "\r\n" : "\n";
  std::vector<bool> written(values.size(), false);
  std::vector<std::string> out;
  bool inKey = false;
  bool keySeen = false;
  std::size_t lastOfKey = 0;  // where the missing values go: after the key's last non-blank line

  // Inserts at lastOfKey, before the blank lines that part this key from the next. It marks every
  // value as written, so a second section of the same key gets no copies.
  const auto addMissing = [&] {
    std::vector<std::string> added;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!written[i])
        added.push_back(ValueLine(values[i].first, values[i].second) + (crlf ? "\r" : ""));
      written[i] = true;
    }
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(lastOfKey), added.begin(), added.end());
  };

  for (const std::string& raw : lines) {
    const std::string_view line = WithoutIndent(raw);
    if (!line.empty() && line[0] == '[') {
      if (inKey) addMissing();
      inKey = IsRegistryKeyLine(line, key);
      keySeen = keySeen || inKey;
      out.push_back(raw);
      if (inKey) lastOfKey = out.size();
      continue;
    }
    if (inKey) {
      if (const std::optional<std::string> name = RegistryValueName(line)) {
        bool replaced = false;
        for (std::size_t i = 0; i < values.size() && !replaced; ++i) {
          if (!RegistryNamesEqual(*name, values[i].first)) continue;
          replaced = true;
          // The first matching line gives its place to the new value, whatever type it held
          // before.
          if (!written[i])
            out.push_back(ValueLine(values[i].first, values[i].second) + (crlf ? "\r" : ""));
          written[i] = true;  // a second line of the same name is dropped
        }
        if (!replaced) out.push_back(raw);
        lastOfKey = out.size();
        continue;
      }
      out.push_back(raw);
      // Blank lines do not move the insertion point, but comments and other lines do.
      if (!line.empty()) lastOfKey = out.size();
      continue;
    }
    out.push_back(raw);
  }
  if (inKey) addMissing();

  std::string result;
  for (const std::string& l : out) result += l + "\n";
  if (!keySeen) {
    // The blank line is left out when the text is empty or already ends with one.
    if (!out.empty() && !WithoutIndent(out.back()).empty())
      result += eol;  // a blank line before the key
    result += "[" + EscapeRegistryString(key) + "]" + eol;
    for (const auto& [name, value] : values) result += ValueLine(name, value) + eol;
  }
  return result;
}

}  // namespace qb::platform

#include "window/log_wrap.h"

namespace qb::window {
namespace {

// The bytes of the UTF-8 character that starts the text (a stray byte counts as one).
std::size_t FirstCharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return length < text.size() ? length : text.size();
}

}  // namespace

void WrapLine(std::string_view line, const RowMeasure& measure, std::vector<RowSpan>& rows) {
  if (!measure.fit || line.size() <= measure.surelyFits) {
    rows.push_back({0, line.size()});
    return;
  }
  std::size_t start = 0;
  do {
    const std::string_view rest = line.substr(start);
    std::size_t fit = measure.fit(rest);
    if (fit >= rest.size()) {
      rows.push_back({start, rest.size()});
      return;
    }
    if (fit == 0) fit = FirstCharacterLength(rest);  // a row shows at least one character
    // The last space in the room, or just after it, ends the row; the spaces there show nowhere.
    std::size_t length = fit;
    std::size_t next = fit;
    const std::size_t space = rest.rfind(' ', fit);
    if (space != std::string_view::npos) {
      const std::size_t word = rest.find_last_not_of(' ', space);
      if (word != std::string_view::npos) {
        length = word + 1;
        next = space;
      }
    }
    while (next < rest.size() && rest[next] == ' ') ++next;
    rows.push_back({start, length});
    start += next;
  } while (start < line.size());
}

}  // namespace qb::window

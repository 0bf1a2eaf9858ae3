/*
 * Picks log lines by their opening words and flattens a line's inner breaks to spaces, keeping no
 * state.
 */
#include "cli/log_lines.h"

namespace qb {

bool IsOverviewLine(const std::string& line) {
  for (const char* start :
       {"Loading collection [", "Collection [", "  Loaded [", "Error: [", "Results: "}) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

std::string OneLine(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\r' || line[i] == '\n') {
      out += ' ';
      // CR LF is one break: "a\r\nb" becomes "a b" with a single space.
      if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ++i;
    } else {
      out += line[i];
    }
  }
  return out;
}

}  // namespace qb

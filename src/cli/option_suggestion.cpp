#include "cli/option_suggestion.h"

#include <algorithm>

namespace qb::cli {

namespace {

bool Known(const std::string& name, const std::vector<std::string>& known) {
  return std::find(known.begin(), known.end(), name) != known.end();
}

// Hand-written: the edit distance with swapped neighbours as one edit, which no Debian library
// offers on its own for a handful of short words.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> FirstUnknownOption(const std::vector<std::string>& args,
                                              const std::vector<std::string>& known) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-') continue;
    const std::string name = arg.substr(0, arg.find('='));
    if (Known(name, known)) continue;
    if (arg[1] != '-') {
      // "-qv": every letter a known flag; "-ofile": a known one-letter option and its value.
      if (Known(arg.substr(0, 2), known)) continue;
    }
    return name;
  }
  return std::nullopt;
}

std::optional<std::string> NearestOption(const std::string& unknown,
                                         const std::vector<std::string>& known) {
  std::optional<std::string> best;
  std::size_t bestDistance = 0;
  for (const std::string& k : known) {
    if (k.size() <= 2) continue;  // one-letter options are too short to guess at
    const std::size_t d = EditDistance(unknown, k);
    if (!best || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  if (!best || bestDistance > std::max<std::size_t>(2, best->size() / 3)) return std::nullopt;
  return best;
}

}  // namespace qb::cli

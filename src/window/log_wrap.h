// A log line cut into the rows of a box of a given width: at spaces, a word longer than a row cut
// where it must. The width is known only to the measure handed in, so the cutting is the same for
// every toolkit and for a test's fixed number of characters a row.
#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace qb::window {

struct RowMeasure {
  // The bytes of the text's start (UTF-8, cut at a character's boundary) that fit in one row.
  std::function<std::size_t(std::string_view text)> fit;
  // A line of at most this many bytes fits whatever its characters: it is not measured.
  std::size_t surelyFits = 0;
};

// One row: the part of its line it shows.
struct RowSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The line's rows added to `rows`: at least one (an empty line is one empty row). The spaces where
// a line is cut are shown by no row. Without a measure the line is one row.
void WrapLine(std::string_view line, const RowMeasure& measure, std::vector<RowSpan>& rows);

}  // namespace qb::window

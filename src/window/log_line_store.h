// The log box's lines for a view that shows them as rows of a list which asks for each row's text
// when it paints it: the lines kept, each cut into the rows of the box's width (window/log_wrap.h),
// which rows are new or changed since the list was last told, and the lines of the rows chosen.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/log_wrap.h"

namespace qb::window {

// What the list must be told since the last time: how many rows it has now, and the first of the
// rows it already had whose text was replaced (none: only new rows, or nothing).
struct LogChanges {
  std::size_t count = 0;
  std::optional<std::size_t> replaced;
  bool reset = false;  // the rows were made anew: every row may differ
  bool any = false;    // anything at all changed
};

class LogLineStore {
 public:
  // All the lines set anew.
  void Set(std::vector<std::string> lines);
  void Append(std::string line);
  // The last line replaced (and only it cut into rows again); with no line yet, one is added.
  void ReplaceLast(std::string line);
  // The rows' width changed: every line cut into rows again by the new measure.
  void SetMeasure(RowMeasure measure);

  std::size_t Count() const { return lines_.size(); }
  const std::string& Line(std::size_t line) const { return lines_.at(line); }

  std::size_t RowCount() const { return rows_.size(); }
  std::string_view RowText(std::size_t row) const;
  std::size_t LineOfRow(std::size_t row) const { return rows_.at(row).line; }
  std::size_t FirstRowOf(std::size_t line) const { return firstRows_.at(line); }

  // What changed since the last call; the changes are then taken as told.
  LogChanges TakeChanges();

  // The lines of the rows (given first to last, rows out of range left out), each line once
  // however many of its rows are given, joined by CR LF, as a copy to the clipboard gives them.
  std::string TextOf(const std::vector<std::size_t>& rows) const;

 private:
  struct Row {
    std::size_t line = 0;
    std::size_t start = 0;
    std::size_t length = 0;
  };
  void WrapLast();
  void WrapAll();

  std::vector<std::string> lines_;
  std::vector<std::size_t> firstRows_;  // each line's first row
  std::vector<Row> rows_;
  std::vector<RowSpan> spans_;  // kept to spare an allocation a line
  RowMeasure measure_;
  std::size_t told_ = 0;  // the rows the list was told of
  std::optional<std::size_t> replacedFrom_;
  bool reset_ = false;
};

}  // namespace qb::window

// The log box's lines for a view that shows them as rows of a list which asks for each row's text
// when it paints it: the lines kept, which rows are new or changed since the list was last told,
// and the text of the rows chosen.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qb::window {

// What the list must be told since the last time: how many rows it has now, and the one row it
// already had whose text was replaced (none: only new rows, or nothing).
struct LogChanges {
  std::size_t count = 0;
  std::optional<std::size_t> replaced;
  bool reset = false;  // the lines were set anew: every row may differ
  bool any = false;    // anything at all changed
};

class LogLineStore {
 public:
  // All the lines set anew.
  void Set(std::vector<std::string> lines);
  void Append(std::string line);
  // The last line replaced; with no line yet, one is added.
  void ReplaceLast(std::string line);

  std::size_t Count() const { return lines_.size(); }
  const std::string& Line(std::size_t row) const { return lines_.at(row); }

  // What changed since the last call; the changes are then taken as told.
  LogChanges TakeChanges();

  // The rows' lines (in the order given, rows out of range left out) joined by CR LF, as a copy
  // to the clipboard gives them.
  std::string TextOf(const std::vector<std::size_t>& rows) const;

 private:
  std::vector<std::string> lines_;
  std::size_t told_ = 0;  // the rows the list was told of
  bool lastReplaced_ = false;
  bool reset_ = false;
};

}  // namespace qb::window

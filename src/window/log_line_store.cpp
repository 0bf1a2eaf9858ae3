/*
 * Keeps the lines and, beside them, the rows they wrap into, so that a row leads to its line and a
 * line to its first row. An edit wraps either the last line or all of them again and notes what
 * the list must hear; TakeChanges hands that over and starts the count afresh. A view from RowText
 * holds only until the lines change.
 */
#include "window/log_line_store.h"

#include <algorithm>
#include <utility>

namespace qb::window {

void LogLineStore::Set(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  WrapAll();
}

void LogLineStore::Append(std::string line) {
  lines_.push_back(std::move(line));
  WrapLast();
}

void LogLineStore::ReplaceLast(std::string line) {
  if (lines_.empty()) {
    Append(std::move(line));
    return;
  }
  lines_.back() = std::move(line);
  const std::size_t first = firstRows_.back();
  firstRows_.pop_back();
  rows_.resize(first);
  WrapLast();
  // With 5 rows told and the last line starting at row 3, a new text of one row leaves 4 rows,
  // fewer than told, so a reset; one of two or more rows reports row 3 as replaced.
  if (rows_.size() < told_) {
    reset_ = true;  // the list shows rows that are gone
  } else if (first < told_) {
    // Rows the list has not been told of yet are new to it anyway.
    replacedFrom_ = std::min(replacedFrom_.value_or(first), first);
  }
}

void LogLineStore::SetMeasure(RowMeasure measure) {
  measure_ = std::move(measure);
  WrapAll();
}

void LogLineStore::WrapLast() {
  const std::size_t line = lines_.size() - 1;
  firstRows_.push_back(rows_.size());
  spans_.clear();
  WrapLine(lines_[line], measure_, spans_);
  for (const RowSpan& span : spans_) rows_.push_back({line, span.start, span.length});
}

void LogLineStore::WrapAll() {
  firstRows_.clear();
  rows_.clear();
  firstRows_.reserve(lines_.size());
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    firstRows_.push_back(rows_.size());
    spans_.clear();
    WrapLine(lines_[line], measure_, spans_);
    for (const RowSpan& span : spans_) rows_.push_back({line, span.start, span.length});
  }
  told_ = 0;
  replacedFrom_.reset();
  reset_ = true;
}

std::string_view LogLineStore::RowText(std::size_t row) const {
  const Row& at = rows_.at(row);
  return std::string_view(lines_[at.line]).substr(at.start, at.length);
}

LogChanges LogLineStore::TakeChanges() {
  LogChanges changes;
  changes.count = rows_.size();
  changes.reset = reset_;
  // A reset already covers every row, so no replaced row is given with it.
  if (!reset_) changes.replaced = replacedFrom_;
  changes.any = reset_ || replacedFrom_ || rows_.size() != told_;
  told_ = rows_.size();
  replacedFrom_.reset();
  reset_ = false;
  return changes;
}

std::string LogLineStore::TextOf(const std::vector<std::size_t>& rows) const {
  std::string text;
  std::optional<std::size_t> given;  // the line given last
  for (const std::size_t row : rows) {
    // The rows of a line stand together, so with rows given in order, comparing with the last line
    // given is enough to skip repeats.
    if (row >= rows_.size() || rows_[row].line == given) continue;
    if (given) text += "\r\n";
    given = rows_[row].line;
    text += lines_[*given];
  }
  return text;
}

}  // namespace qb::window

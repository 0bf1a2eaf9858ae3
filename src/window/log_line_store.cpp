#include "window/log_line_store.h"

#include <utility>

namespace qb::window {

void LogLineStore::Set(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  told_ = 0;
  lastReplaced_ = false;
  reset_ = true;
}

void LogLineStore::Append(std::string line) { lines_.push_back(std::move(line)); }

void LogLineStore::ReplaceLast(std::string line) {
  if (lines_.empty()) {
    Append(std::move(line));
    return;
  }
  lines_.back() = std::move(line);
  // A row the list has not been told of yet is new to it anyway.
  if (lines_.size() <= told_) lastReplaced_ = true;
}

LogChanges LogLineStore::TakeChanges() {
  LogChanges changes;
  changes.count = lines_.size();
  changes.reset = reset_;
  if (lastReplaced_ && !reset_) changes.replaced = lines_.size() - 1;
  changes.any = reset_ || lastReplaced_ || lines_.size() != told_;
  told_ = lines_.size();
  lastReplaced_ = false;
  reset_ = false;
  return changes;
}

std::string LogLineStore::TextOf(const std::vector<std::size_t>& rows) const {
  std::string text;
  bool first = true;
  for (const std::size_t row : rows) {
    if (row >= lines_.size()) continue;
    if (!first) text += "\r\n";
    text += lines_[row];
    first = false;
  }
  return text;
}

}  // namespace qb::window

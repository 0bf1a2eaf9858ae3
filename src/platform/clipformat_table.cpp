// Registered clipboard format numbers from a table of ours, where no windowing system keeps one.
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/system.h"

namespace qb::platform {

struct ClipboardFormats::Table {
  std::mutex lock;
  std::unordered_map<std::string, std::uint32_t> numbers;
  std::uint32_t next = 0xC000;
};

ClipboardFormats::ClipboardFormats() : table_(std::make_unique<Table>()) {}
ClipboardFormats::~ClipboardFormats() = default;

std::uint32_t ClipboardFormats::Register(const std::string& name) {
  if (name.empty()) return 0;
  std::string folded = name;
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::lock_guard<std::mutex> guard(table_->lock);
  const auto it = table_->numbers.find(folded);
  if (it != table_->numbers.end()) return it->second;
  if (table_->next > 0xFFFF) return 0;  // the range is used up
  table_->numbers.emplace(std::move(folded), table_->next);
  return table_->next++;
}

}  // namespace qb::platform

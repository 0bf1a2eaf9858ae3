#include "reader/sidecar_files.h"

#include <algorithm>

#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/fs.h"

namespace qb {

std::string AsciiUpper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::optional<std::string> SidecarFiles::Checked(std::string path) const {
  if (root_.empty() || platform::IsInside(path, root_)) return path;
  if (log_ != nullptr) log_->Report(LogLevel::Detail, log_section::kSidecarFind, "Outside Data Directory: " + path);
  return std::nullopt;
}

std::optional<std::string> SidecarFiles::Find(const std::string& name) {
  const std::string exact = directory_ + name;
  if (platform::FileExists(exact)) return Checked(exact);
  if (!indexed_) {
    indexed_ = true;
    for (auto& e : platform::ListDirectory(directory_)) {
      if (!e.isDirectory) byUpperName_[AsciiUpper(e.name)].push_back(std::move(e.name));
    }
    for (auto& [key, names] : byUpperName_) std::sort(names.begin(), names.end());
  }
  const auto it = byUpperName_.find(AsciiUpper(name));
  if (it == byUpperName_.end()) return std::nullopt;
  for (const auto& candidate : it->second) {
    if (platform::FileExists(directory_ + candidate)) return Checked(directory_ + candidate);
  }
  return std::nullopt;
}

}  // namespace qb

#include "reader/sidecar_files.h"

#include <algorithm>

#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/codepage.h"
#include "platform/dir_handle.h"
#include "platform/file_stream.h"
#include "platform/fs.h"

namespace qb {

std::string AsciiUpper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::optional<std::string> SidecarFiles::Checked(std::string path) const {
  bool inside = true;
  if (handle_ != nullptr) {
    // Only a link can lead out of a folder the walk entered; its target is resolved only then.
    const std::string name = path.substr(directory_.size());
    inside = dirRoot_ == nullptr || !handle_->IsLink(name) || handle_->LeadsInto(name, *dirRoot_);
  } else {
    inside = root_.empty() || platform::IsInside(path, root_);
  }
  if (inside) return path;
  if (log_ != nullptr) {
    log_->Report(LogLevel::Detail, log_section::kSidecarFind, "Outside Data Directory: " + platform::PathToAnsi(path));
  }
  return std::nullopt;
}

bool SidecarFiles::Exists(const std::string& name) const {
  return handle_ != nullptr ? handle_->FileExists(name) : platform::FileExists(directory_ + name);
}

std::vector<std::string> SidecarFiles::FileNames() const {
  std::vector<platform::DirEntry> entries;
  if (handle_ != nullptr) {
    handle_->List(entries);
  } else {
    entries = platform::ListDirectory(directory_);
  }
  std::vector<std::string> names;
  for (auto& e : entries) {
    if (!e.isDirectory) names.push_back(std::move(e.name));
  }
  return names;
}

std::optional<std::string> SidecarFiles::Find(const std::string& name) {
  if (Exists(name)) return Checked(directory_ + name);
  if (!indexed_) {
    indexed_ = true;
    for (auto& n : FileNames()) byUpperName_[AsciiUpper(n)].push_back(std::move(n));
    for (auto& [key, names] : byUpperName_) std::sort(names.begin(), names.end());
  }
  const auto it = byUpperName_.find(AsciiUpper(name));
  if (it == byUpperName_.end()) return std::nullopt;
  for (const auto& candidate : it->second) {
    if (Exists(candidate)) return Checked(directory_ + candidate);
  }
  return std::nullopt;
}

platform::FileRef SidecarFiles::RefOf(const std::string& foundPath) const {
  if (handle_ == nullptr || foundPath.compare(0, directory_.size(), directory_) != 0) {
    return platform::FileRef{nullptr, {}, foundPath};
  }
  return platform::FileRef{handle_, foundPath.substr(directory_.size()), foundPath};
}

std::unique_ptr<ByteStream> SidecarFiles::OpenStream(const std::string& foundPath) const {
  if (openStream_) return openStream_(RefOf(foundPath));
  return std::make_unique<platform::FileStream>(RefOf(foundPath));
}

}  // namespace qb

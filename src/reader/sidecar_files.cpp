/*
 * Finds the files beside a collection by name, first in the plan's listing and, for a folder that
 * could not be listed, through its directory handle. Find and Planned return full paths, which
 * RefOf and OpenStream take back and open relative to that handle.
 */
#include "reader/sidecar_files.h"

#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/codepage.h"
#include "platform/dir_handle.h"
#include "platform/file_stream.h"
#include "reader/store_plan.h"

namespace qb {

// Changes a to z only and leaves other bytes alone, whatever the locale, so keys compare alike
// everywhere.
std::string AsciiUpper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::optional<std::string> SidecarFiles::Inside(const std::string& name, bool leadsOut) const {
  if (!leadsOut) return directory_ + name;
  if (log_ != nullptr) {
    log_->Report(LogLevel::Detail, log_section::kSidecarFind,
                 "Outside Data Directory: " + platform::PathToAnsi(directory_ + name));
  }
  return std::nullopt;
}

std::optional<std::string> SidecarFiles::Find(const std::string& name) const {
  if (const PlannedFile* file = folder_.Lookup(name)) return Inside(file->name, file->leadsOut);
  // A folder that cannot be listed still opens the files it is asked for by name.
  if (folder_.listed || !handle_.FileExists(name)) return std::nullopt;
  // Only a link can lead elsewhere, so LeadsInto is asked for links alone, and not without a root
  // to compare with.
  return Inside(name, root_ != nullptr && handle_.IsLink(name) && !handle_.LeadsInto(name, *root_));
}

std::optional<std::string> SidecarFiles::Planned(const std::string& name) const {
  const PlannedFile* file = folder_.Lookup(name);
  if (file == nullptr || file->leadsOut) return std::nullopt;
  return directory_ + file->name;
}

bool SidecarFiles::Exists(const std::string& name) const { return handle_.FileExists(name); }

// The path must start with directory_, whose length is cut off to get the name. The reference
// points at handle_ and must not outlive it.
platform::FileRef SidecarFiles::RefOf(const std::string& foundPath) const {
  return platform::FileRef{&handle_, foundPath.substr(directory_.size()), foundPath};
}

std::unique_ptr<ByteStream> SidecarFiles::OpenStream(const std::string& foundPath) const {
  if (openStream_) return openStream_(RefOf(foundPath));
  return std::make_unique<platform::FileStream>(RefOf(foundPath));
}

}  // namespace qb

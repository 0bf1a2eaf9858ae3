#include "reader/directory_walk.h"

#include <algorithm>
#include <cstdio>

#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/codepage.h"
#include "reader/collection_reader.h"
#include "reader/import_context.h"
#include "reader/run_aborted.h"
#include "reader/sidecar_files.h"
#include "reader/store_size.h"

namespace qb {

std::vector<std::string> SubdirectoryNames(std::vector<platform::DirEntry> entries) {
  std::vector<std::string> names;
  for (auto& e : entries) {
    if (e.isDirectory && e.name.find('.') == std::string::npos) names.push_back(std::move(e.name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = AsciiUpper(a), ub = AsciiUpper(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

std::vector<std::string> ListSubdirectories(const std::string& directory) {
  return SubdirectoryNames(platform::ListDirectory(directory));
}

namespace {
// The collection file of a directory, whatever its letter case; the exact name wins.
std::string CollectionFileIn(const std::string& dir, const platform::DirHandle& handle,
                             const platform::DirRoot* root, LogReporter& log) {
  SidecarFiles files(dir, handle, root, &log);
  const auto found = files.Find("_COLL.QB4");
  return found ? *found : std::string();
}
}  // namespace

bool DirectoryWalk::LoadFromDirectory(const Guid& parentId, const std::string& directory) {
  std::string whyNot;
  const auto handle = platform::DirHandle::Open(directory, &whyNot);
  if (handle) return LoadFromHandle(parentId, directory, *handle);
  ctx_.log.Report(LogLevel::Trace, log_section::kWalk, platform::PathToAnsi(directory));
  ctx_.log.Report(LogLevel::Failure, log_section::kWalk, "Cannot Open Directory: " + platform::PathToAnsi(directory) + ", " + whyNot);
  ctx_.log.Report(LogLevel::Detail, log_section::kWalk, platform::PathToAnsi(directory));
  return false;
}

std::optional<platform::DirHandle> DirectoryWalk::Enter(const platform::DirHandle& parent, const std::string& name,
                                                        const std::string& path) {
  std::string whyNot;
  auto child = parent.OpenChild(name, &whyNot);
  if (!child) {
    ctx_.log.Report(LogLevel::Failure, log_section::kWalk, "Cannot Open Directory: " + platform::PathToAnsi(path) + ", " + whyNot);
    return std::nullopt;
  }
  // A directory already on the path (a link back up the tree) is not entered again.
  const auto childId = child->Identity();
  if (childId && std::find(path_.begin(), path_.end(), *childId) != path_.end()) return std::nullopt;
  // Only a link can lead out of the store; its target is resolved only then.
  if (root_ && parent.IsLink(name) && !parent.LeadsInto(name, *root_)) {
    ctx_.log.Report(LogLevel::Detail, log_section::kWalk, "Outside Data Directory: " + platform::PathToAnsi(path));
    return std::nullopt;
  }
  return child;
}

bool DirectoryWalk::LoadFromHandle(const Guid& parentId, const std::string& directory,
                                   const platform::DirHandle& handle) {
  bool found = false;
  ctx_.log.Report(LogLevel::Trace, log_section::kWalk, platform::PathToAnsi(directory));
  const auto identity = handle.Identity();
  if (identity) path_.push_back(*identity);
  std::vector<platform::DirEntry> entries;
  std::string whyNot;
  if (!handle.List(entries, &whyNot)) {
    ctx_.log.Report(LogLevel::Failure, log_section::kWalk, "Cannot List Directory: " + platform::PathToAnsi(directory) + ", " + whyNot);
  }
  const platform::DirRoot* root = root_ ? &*root_ : nullptr;
  for (const std::string& name : SubdirectoryNames(std::move(entries))) {
    const std::string collDir = directory + name + platform::kPathSeparator;
    const auto child = Enter(handle, name, collDir);
    if (!child) continue;
    const std::string collFile = CollectionFileIn(collDir, *child, root, ctx_.log);
    if (collFile.empty()) continue;
    ++ctx_.counters.collectionFiles;
    CollectionReader coll(ctx_, parentId);
    // The folder's name is a path, UTF-8 already: only the words around it are in the store's code page.
    ctx_.progress.AppendLine(ctx_.services.codePage.ToUtf8("Loading collection [") + name + "]");
    try {
      coll.LoadFromFile(collFile, collDir, *child, root);
      ++ctx_.stats.collections;
      found = true;
      ctx_.AppendLine("  Loaded [" + std::to_string(coll.LoadedClipCount()) + "] clips");
      if (LoadFromHandle(coll.Result().id, collDir, *child)) {
        ctx_.log.Report(LogLevel::Detail, log_section::kWalkFoundChildren, "");
      }
    } catch (const RunAborted&) {
      throw;
    } catch (const std::exception& e) {
      ++ctx_.counters.collectionsUnread;
      ctx_.AppendLine(std::string("Error: [") + e.what() + "]");
    }
  }
  if (identity) path_.pop_back();
  ctx_.log.Report(LogLevel::Detail, log_section::kWalk, platform::PathToAnsi(directory));
  return found;
}

void DirectoryWalk::ImportFromDirectory(const std::string& directory) {
  ctx_.counters = RunCounters{};
  path_.clear();
  ctx_.dataRoot = platform::CanonicalPath(directory);
  if (!ctx_.dataRoot.empty() && !platform::EndsWithSeparator(ctx_.dataRoot)) ctx_.dataRoot += platform::kPathSeparator;
  root_ = platform::RootOf(directory);
  ctx_.stats.totalBytes = StoreBytes(directory, root_ ? &*root_ : nullptr);
  ctx_.progress.WalkProgress(ctx_.stats);
  LoadFromDirectory(kNullGuid, directory);
  ctx_.AppendLine("Results: [" + std::to_string(ctx_.counters.clipsLoaded) + "] clips loaded successfully, [" +
                  std::to_string(ctx_.counters.clipsSkipped) + "] clips skipped due to errors.");
  const CivilTime t = ctx_.services.clock.Now();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%d/%d/%04d %d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
  ctx_.AppendLine(std::string("End of Import at ") + stamp);
}

}  // namespace qb

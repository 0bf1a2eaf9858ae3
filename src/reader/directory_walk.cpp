/*
 * Walks a planned store depth first and imports the collection file of each folder it enters. The
 * plan is made before the walk, so the total size is known for the progress display and each
 * folder's steps are fixed. The stack of levels, the stack of open folder handles and the current
 * path describe the same position and must grow and shrink together. A collection that fails costs
 * itself and the folders below it, and the walk goes on with its next sibling; an error at the
 * level of the data directory ends the import.
 */
#include "reader/directory_walk.h"

#include <algorithm>
#include <cstdio>

#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/codepage.h"
#include "reader/collection_reader.h"
#include "reader/import_context.h"
#include "reader/open_folders.h"
#include "reader/sidecar_files.h"

namespace qb {

std::vector<std::string> SubdirectoryNames(std::vector<platform::DirEntry> entries) {
  std::vector<std::string> names;
  for (auto& e : entries) {
    // A folder with a dot anywhere in its name is left out, which also covers the entries for the
    // directory itself and its parent.
    if (e.isDirectory && e.name.find('.') == std::string::npos) names.push_back(std::move(e.name));
  }
  // Case is ignored first and decides only between names otherwise equal, so the order does not
  // depend on how the system lists them: B, b, a becomes a, B, b.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = AsciiUpper(a), ub = AsciiUpper(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

std::vector<std::string> ListSubdirectories(const std::string& directory) {
  return SubdirectoryNames(platform::ListDirectory(directory));
}

void DirectoryWalk::BeginLevel(const PlannedFolder& folder, const std::string& path) {
  ctx_.log.Report(LogLevel::Trace, log_section::kWalk, platform::PathToAnsi(path));
  if (!folder.listed) {
    ctx_.log.Report(
        LogLevel::Failure, log_section::kWalk,
        "Cannot List Directory: " + platform::PathToAnsi(path) + ", " + folder.whyNotListed);
  }
}

bool DirectoryWalk::Step(const StorePlan& plan, std::vector<Level>& levels, std::string& path,
                         OpenFolders& open) {
  Level& top = levels.back();
  const PlannedFolder& folder = plan.folders[top.folder];
  // False means that this level is finished, and Walk then removes it. Every other outcome,
  // failures included, returns true.
  if (top.next == folder.steps.size()) return false;
  // The position moves on before any work is done, so a step that throws is not tried again.
  const PlannedStep& step = folder.steps[top.next++];
  // The name is appended directly, so the path must end with a separator, the directory first
  // given to Walk included.
  std::string collDir = path + step.name + platform::kPathSeparator;
  std::string whyNot;
  switch (step.kind) {
    case PlannedStep::Kind::CannotOpen:
      ctx_.log.Report(
          LogLevel::Failure, log_section::kWalk,
          "Cannot Open Directory: " + platform::PathToAnsi(collDir) + ", " + step.whyNot);
      return true;
    // Entering a folder that is already on the path would make the walk go round in a circle.
    case PlannedStep::Kind::AlreadyOnPath:
      return true;
    case PlannedStep::Kind::LeadsOut:
      ctx_.log.Report(LogLevel::Detail, log_section::kWalk,
                      "Outside Data Directory: " + platform::PathToAnsi(collDir));
      return true;
    case PlannedStep::Kind::Entered:
      break;
  }
  // The folder was opened while the store was planned: one that fails now is gone since.
  const platform::DirHandle* here = open.Deepest(&whyNot);
  // The child is opened by name relative to its parent's handle, not by its full path.
  auto child = here != nullptr ? here->OpenChild(step.name, &whyNot) : std::nullopt;
  if (!child) {
    ctx_.log.Report(LogLevel::Failure, log_section::kWalk,
                    "Cannot Open Directory: " + platform::PathToAnsi(collDir) + ", " + whyNot);
    return true;
  }
  const PlannedFolder& planned = plan.folders[step.folder];
  const platform::DirRoot* root = root_ ? &*root_ : nullptr;
  SidecarFiles files(collDir, *child, planned, root, &ctx_.log);
  const auto collFile = files.Find(kCollectionFileName);
  // Without a collection file the folder gets no level, so the folders below it are not visited
  // either.
  if (!collFile) return true;
  ++ctx_.counters.collectionFiles;
  CollectionReader coll(ctx_, top.id);
  ctx_.losses.BeginCollection(plan.RelativeFolder(step.folder), "");
  // The folder's name is a path, UTF-8 already: only the words around it are in the store's code
  // page.
  ctx_.progress.AppendLine(ctx_.services.codePage.ToUtf8("Loading collection [") + step.name + "]");
  // Remembered so that the handler can undo whichever of the two pushes had happened when the
  // exception came.
  const std::size_t depth = levels.size();
  try {
    coll.LoadFromFile(files, *collFile);
    // Set before the push below, which may move the levels in memory and leave the reference to
    // the top one dangling.
    top.found = true;
    ctx_.AppendLine("  Loaded [" + std::to_string(coll.LoadedClipCount()) + "] clips");
    // Its own folders next, with its ID as their parent.
    open.Push(step.folder, std::move(*child));
    levels.push_back(Level{step.folder, coll.Result().id, collDir.size()});
    path = std::move(collDir);
    BeginLevel(planned, path);
  } catch (const std::exception& e) {
    while (levels.size() > depth) levels.pop_back();
    while (open.Depth() > depth) open.Pop();
    // Cuts the path back to the surviving level whether or not it was already replaced: a path of
    // 12 characters under a parent of length 8 returns to 8.
    path.resize(levels.back().pathLength);
    ++ctx_.counters.collectionsUnread;
    ctx_.losses.CollectionFileLost(
        platform::FileNameOf(*collFile),
        std::string("the collection file could not be read to its end: ") + e.what());
    ctx_.AppendLine(std::string("Error: [") + e.what() + "]");
    ctx_.log.Report(LogLevel::Failure, log_section::kCollectionFile,
                    "Error: " + platform::PathToAnsi(*collFile) + ", " + e.what());
  }
  return true;
}

void DirectoryWalk::Walk(const StorePlan& plan, const std::string& directory) {
  std::string whyNot = plan.whyNotOpened;
  // A directory that could not be opened during planning is not tried again; the plan's reason is
  // reported instead. Either way the walk ends without an exception.
  auto handle = plan.opened ? platform::DirHandle::Open(directory, &whyNot) : std::nullopt;
  if (!handle) {
    ctx_.log.Report(LogLevel::Trace, log_section::kWalk, platform::PathToAnsi(directory));
    ctx_.log.Report(LogLevel::Failure, log_section::kWalk,
                    "Cannot Open Directory: " + platform::PathToAnsi(directory) + ", " + whyNot);
    ctx_.log.Report(LogLevel::Detail, log_section::kWalk, platform::PathToAnsi(directory));
    return;
  }
  // Depth first without recursion, so no depth of the store exhausts the stack.
  OpenFolders open(plan.folders, std::move(*handle));
  // The data directory is folder 0 of the plan. Its null ID becomes the parent ID of the topmost
  // collections.
  std::vector<Level> levels{Level{0, kNullGuid, directory.size()}};
  std::string path = directory;
  BeginLevel(plan.folders[0], path);
  while (!levels.empty()) {
    try {
      if (Step(plan, levels, path, open)) continue;
    } catch (const std::exception& e) {
      // An error outside the guard of a collection leaves its level, and is the error of the
      // collection whose folders these are; in the data directory it ends the walk.
      if (levels.size() == 1) throw;
      ctx_.log.Report(LogLevel::Failure, log_section::kWalk,
                      "Error: " + platform::PathToAnsi(path) + ", " + e.what());
      // The rest of this level's steps are given up. Its parent goes on with the next step, as
      // that position was already advanced.
      levels.pop_back();
      open.Pop();
      path.resize(levels.back().pathLength);
      ++ctx_.counters.collectionsUnread;
      ctx_.losses.CollectionFileLost(
          "", std::string("the collection's folders could not be read to their end: ") + e.what());
      ctx_.AppendLine(std::string("Error: [") + e.what() + "]");
      continue;
    }
    ctx_.log.Report(LogLevel::Detail, log_section::kWalk, platform::PathToAnsi(path));
    // Read before the level is removed, as it tells whether a collection was loaded from one of
    // its direct subfolders.
    const bool found = levels.back().found;
    levels.pop_back();
    open.Pop();
    if (levels.empty()) break;
    path.resize(levels.back().pathLength);
    if (found) ctx_.log.Report(LogLevel::Detail, log_section::kWalkFoundChildren, "");
  }
}

void DirectoryWalk::ImportFromDirectory(const std::string& directory) {
  // Counters and losses start afresh for each import, so the results line below covers this run
  // only.
  ctx_.counters = RunCounters{};
  ctx_.losses = LossReport{};
  root_ = platform::RootOf(directory);
  const StorePlan plan = PlanStore(directory, root_ ? &*root_ : nullptr);
  ctx_.stats.totalBytes = plan.Bytes();
  ctx_.progress.WalkProgress(ctx_.stats);
  try {
    Walk(plan, directory);
  } catch (const std::exception& e) {
    // An error outside every collection (memory running out while the data directory is listed)
    // ends the walk, told in the import log as the collections' errors are.
    ctx_.log.Report(LogLevel::Failure, log_section::kWalk,
                    "Error: " + platform::PathToAnsi(directory) + ", " + e.what());
    // Passed on after logging, so the results and end lines are written only when the walk returns
    // normally.
    throw;
  }
  ctx_.AppendLine("Results: [" + std::to_string(ctx_.counters.clipsLoaded) +
                  "] clips loaded successfully, [" + std::to_string(ctx_.counters.clipsSkipped) +
                  "] clips skipped due to errors.");
  const CivilTime t = ctx_.services.clock.Now();
  char stamp[64];
  // Minutes and seconds are padded to two digits but the hour is not, as in 9:05:02.
  std::snprintf(stamp, sizeof stamp, "%d/%d/%04d %d:%02d:%02d", t.month, t.day, t.year, t.hour,
                t.minute, t.second);
  ctx_.AppendLine(std::string("End of Import at ") + stamp);
}

}  // namespace qb

#include "run/run.h"

#include <algorithm>
#include <cmath>

#include "export/encodings.h"
#include "export/export_document.h"
#include "export/export_sink.h"
#include "export/file_sink.h"
#include "log/import_log.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/cores.h"
#include "platform/fs.h"
#include "reader/import_context.h"
#include "reader/directory_walk.h"
#include "run/output_paths.h"
#include "run/reading_progress.h"
#include "run/run_messages.h"
#include "run/store_suggestion.h"

namespace qb {

namespace {


long long MillisecondsOf(const CivilTime& t) {
  return static_cast<long long>(std::llround(EncodeDateTime(t) * 86400000.0));
}

}  // namespace

// A percentage, and the count of nodes still to be written.
void XmlProgress(RunServices& s, RunState& state) {
  ++state.progressCount;
  const int rounded = std::min(100, RoundedNodePercent(state.progressCount, state.totalNodes));
  const int percent = WritingPercent(state.progressCount, state.totalNodes);
  s.shell.SetProgress(percent);
  const CivilTime now = s.clock.Now();
  const bool due = MillisecondsOf(now) > MillisecondsOf(state.lastProgressTime) + 500;
  // The first and the last events always bring the line up to date.
  if (!due && rounded != 0 && rounded != 100) return;
  const std::int32_t remaining = std::max<std::int32_t>(0, state.totalNodes - state.progressCount);
  s.shell.ReplaceLastLine(std::to_string(remaining) + " XML Nodes Remaining");
  // The save's events include a few beyond the nodes (the declaration, the end tag).
  const std::int32_t written = std::min(state.progressCount, state.totalNodes);
  s.shell.ShowProgress(ProgressValues{RunPhase::Writing, written, state.totalNodes, percent});
  s.shell.RepaintProgress();
  s.shell.ProcessPendingEvents();
  state.lastProgressTime = s.clock.Now();
}

RunOutcome RunConversion(RunServices& s, RunState& state, const std::string& dataDirectory,
                         const std::string& exportFile) {
  return RunConversion(s, state, RunPaths{ChosenDataDirectory(dataDirectory), exportFile});
}

RunOutcome RunConversion(RunServices& s, RunState& state, const RunPaths& paths) {
  const std::string& dataDirectory = paths.dataDir.path;
  const std::string& exportFile = paths.exportFile;
  state.totals = RunTotals{};
  if (!platform::DirectoryExists(platform::FolderOf(exportFile))) {
    s.shell.ShowWarning(ExportFolderMissingMessage(exportFile));
    return RunOutcome::ExportFolderMissing;
  }
  const ImportLog* installedLog = AppLog();
  const std::string importLogPath = installedLog != nullptr ? installedLog->LogFileName() : "";
  if (const auto refusal = RefuseOutputPaths(dataDirectory, exportFile, importLogPath)) {
    s.shell.ShowWarning(*refusal);
    return RunOutcome::OutputRefused;
  }
  ImportLogReporter importLog([&](const std::string& text) { s.shell.ImportLogFailed(text); });
  LogReporter& log = s.log != nullptr ? *s.log : importLog;
  state.lastProgressTime = s.clock.Now();
  state.cancelled = false;
  state.progressCount = 0;
  log.Report(LogLevel::Session, log_section::kRun, "User Click ");
  if (!platform::DirectoryExists(dataDirectory)) {
    s.shell.ShowWarning(DataDirectoryMessage(paths.dataDir, SuggestDataDirectory(dataDirectory)));
    return RunOutcome::DataDirMissing;
  }

  // The walk joins names to the directory directly, so it must end with a separator.
  std::string dir = dataDirectory;
  if (!platform::EndsWithSeparator(dir)) dir += platform::kPathSeparator;

  // A stop asked for while the file goes to the device ends the save before the rename.
  ExportDocument doc("Quillbox_XML", [&state, &s](const std::string& path) {
    auto sink = std::make_unique<FileSink>(path, SystemFileOps(), s.leftBehind);
    sink->CheckBeforeRename([&state] {
      if (state.abortRequested.load()) throw RunAborted();
    });
    return sink;
  });
  // Images are encoded on as many threads as the cores the process may run on, unless the shell
  // asks for a number; the workers and what they keep last through the run.
  const unsigned imageThreads = s.imageThreads != 0 ? s.imageThreads : platform::UsableCores();
  image::PngWorkers imageWorkers(imageThreads);
  ExportSink sink(ExportContext{doc, s.shell, s.codePage, s.clock, imageThreads, &imageWorkers});
  ReadingProgress reading(s.shell);
  ImportContext ctx{sink, reading, log, {s.clock, s.guids, s.codePage, s.formats}, &state.abortRequested, {}, {}, {}};
  std::exception_ptr failure;
  try {
    DirectoryWalk walk(ctx);
    doc.SetProgressHandler([&](ExportDocument&, std::int64_t) {
      if (state.abortRequested.load()) throw RunAborted();
      XmlProgress(s, state);
    });
    doc.AddAttribute(doc.Root(), "ver", "1.00.00");
    doc.AddAttribute(doc.Root(), "source", s.codePage.ToUtf8(s.computerName) + ".V5IMPORT");
    doc.AddAttribute(doc.Root(), "modified", FormatXmlDateTime(EncodeDateTime(s.clock.Now()), s.clock.Zone()));
    doc.AddAttribute(doc.Root(), "comment", PercentEncode("Imported via Quillbox5-7 Import Utility."));
    // The declaration is final before the walk, so the file can be written while the store is
    // read; a cancelled or stopped run removes it again.
    doc.SetEncoding("UTF-8");
    doc.StreamTo(exportFile);
    walk.ImportFromDirectory(dir);
  } catch (const RunAborted&) {
    throw;  // a stopped run writes nothing and finishes nothing
  } catch (...) {
    failure = std::current_exception();
  }
  state.totals = RunTotals{ctx.counters.clipsLoaded,     static_cast<std::int32_t>(ctx.stats.collections),
                           ctx.counters.clipsSkipped,    ctx.counters.itemsSkipped,
                           ctx.counters.collectionsUnread, exportFile,
                           importLogPath};

  const bool cancelled = state.cancelled;
  // A walk that met no collection file was pointed at the wrong folder: an export without a
  // single collection would look like success.
  if (!failure && !cancelled && ctx.counters.collectionFiles == 0) {
    s.shell.SetProgress(0);
    s.shell.ShowWarning(NoCollectionsMessage(dataDirectory, SuggestDataDirectory(dataDirectory)));
    return RunOutcome::NoCollections;
  }

  doc.SetEncoding("UTF-8");
  state.totalNodes = doc.CountNodes(doc.Root());
  s.shell.AppendLine(std::to_string(state.totalNodes) + " Clips Processed");
  s.shell.AppendLine("Writing output file");
  s.shell.AppendLine("");
  if (!cancelled) {
    s.shell.SetProgress(0);
    s.shell.ShowProgress(ProgressValues{RunPhase::Writing, 0, state.totalNodes, 0});
    doc.SaveDocument(exportFile);
    // Only now is the file synced and in place.
    s.shell.SetProgress(100);
    s.shell.ShowProgress(ProgressValues{RunPhase::Done, state.totalNodes, state.totalNodes, 100});
    s.shell.RepaintProgress();
  }
  s.shell.AppendLine("Operation Completed");
  log.Report(LogLevel::Session, log_section::kRun, "Operation Completed");
  s.shell.EnableDone();
  s.shell.SetProgress(0);
  s.shell.RepaintProgress();
  s.shell.ShowOpenExportDir();
  if (failure) std::rethrow_exception(failure);
  return cancelled ? RunOutcome::Cancelled : RunOutcome::Written;
}

}  // namespace qb

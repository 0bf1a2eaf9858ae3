#include "run/run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

#include "export/encodings.h"
#include "export/export_document.h"
#include "export/export_sink.h"
#include "export/file_ops.h"
#include "export/file_sink.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/cores.h"
#include "platform/fs.h"
#include "reader/directory_walk.h"
#include "reader/import_context.h"
#include "run/output_paths.h"
#include "run/reading_progress.h"
#include "run/run_messages.h"
#include "run/store_suggestion.h"

namespace qb {

namespace {

long long MillisecondsOf(const CivilTime& t) {
  return static_cast<long long>(std::llround(EncodeDateTime(t) * 86400000.0));
}

RunOutcome Ended(RunServices& s, RunOutcome outcome, const RunState& state) {
  s.events.Ended(RunEnd{outcome, state.totals, state.losses});
  return outcome;
}

std::chrono::milliseconds Now(const RunServices& s) { return s.now ? s.now() : SteadyNow(); }

double SecondsSince(const RunServices& s, std::chrono::milliseconds start) {
  return std::chrono::duration<double>(Now(s) - start).count();
}

}  // namespace

// A percentage, and the count of nodes still to be written.
void XmlProgress(RunServices& s, RunState& state, std::int64_t bytes,
                 std::chrono::milliseconds phaseStart) {
  ++state.progressCount;
  const int rounded = std::min(100, RoundedNodePercent(state.progressCount, state.totalNodes));
  const int percent = WritingPercent(state.progressCount, state.totalNodes);
  const bool changed = percent != WritingPercent(state.progressCount - 1, state.totalNodes);
  const CivilTime now = s.clock.Now();
  const bool due = MillisecondsOf(now) > MillisecondsOf(state.lastProgressTime) + 500;
  // The first and the last events always bring the line up to date.
  const bool update = due || rounded == 0 || rounded == 100;
  if (!changed && !update) return;
  if (update) {
    const std::int32_t remaining =
        std::max<std::int32_t>(0, state.totalNodes - state.progressCount);
    s.events.ReplaceLastLine(std::to_string(remaining) + " XML Nodes Remaining");
  }
  // The save's events include a few beyond the nodes (the declaration, the end tag).
  const std::int32_t written = std::min(state.progressCount, state.totalNodes);
  s.events.Progress(ProgressValues{RunPhase::Writing, written, state.totalNodes, percent, bytes,
                                   RatePerSecond(written, SecondsSince(s, phaseStart))});
  if (update) state.lastProgressTime = s.clock.Now();
}

RunOutcome RunConversion(RunServices& s, RunState& state, const RunPaths& paths) {
  const std::string& dataDirectory = paths.dataDir.path;
  const std::string& exportFile = paths.exportFile;
  state.totals = RunTotals{};
  state.losses = LossReport{};
  const std::string importLogPath = s.importLog != nullptr ? s.importLog->LogFileName() : "";
  // The shell may have decided where the run writes before it opened the import log.
  std::optional<OutputDecision> decided;
  const OutputDecision& outputs = paths.outputs != nullptr
                                      ? *paths.outputs
                                      : decided.emplace(DecideOutputs(dataDirectory, exportFile));
  if (outputs.exportFolderMissing) {
    s.events.Warning(ExportFolderMissingMessage(exportFile));
    return Ended(s, RunOutcome::ExportFolderMissing, state);
  }
  if (outputs.refusal) {
    s.events.Warning(*outputs.refusal);
    return Ended(s, RunOutcome::OutputRefused, state);
  }
  // The log was opened before this store was known: it is looked at by what it opened, and a log
  // in the store gets no line.
  if (s.importLog != nullptr) {
    if (const auto refusal = ImportLogRefusal(*s.importLog, outputs, dataDirectory)) {
      s.events.Warning(*refusal);
      return Ended(s, RunOutcome::OutputRefused, state);
    }
  }
  ImportLogReporter importLog(s.importLog,
                              [&](const std::string& text) { s.events.ImportLogFailed(text); });
  LogReporter& log = s.log != nullptr ? *s.log : importLog;
  state.lastProgressTime = s.clock.Now();
  state.cancelled = false;
  state.progressCount = 0;
  log.Report(LogLevel::Session, log_section::kRun, "User Click ");
  if (!platform::DirectoryExists(dataDirectory)) {
    s.events.Warning(DataDirectoryMessage(paths.dataDir, SuggestDataDirectory(dataDirectory)));
    return Ended(s, RunOutcome::DataDirMissing, state);
  }

  // The export's temporary is made before the store is read, in the folder opened when the outputs
  // were decided: a folder that takes no file is told at once (FileError), not after the walk.
  auto fileSink = std::make_unique<FileSink>(
      outputs.exportTarget ? *outputs.exportTarget : OpenExportTarget(exportFile), SystemFileOps(),
      s.leftBehind);
  // A stop asked for while the file goes to the device ends the save before the rename.
  fileSink->CheckBeforeRename([&state] {
    if (state.abortRequested.load()) throw RunAborted();
  });

  // The walk joins names to the directory directly, so it must end with a separator.
  std::string dir = dataDirectory;
  if (!platform::EndsWithSeparator(dir)) dir += platform::kPathSeparator;

  ExportDocument doc("Quillbox_XML");
  // Images are encoded on as many threads as the cores the process may run on, unless the shell
  // asks for a number; the workers and what they keep last through the run.
  const unsigned imageThreads = s.imageThreads != 0 ? s.imageThreads : platform::UsableCores();
  image::PngWorkers imageWorkers(imageThreads);
  doc.KeepDigests(s.digests);
  ExportSink sink(
      ExportContext{doc, s.events, s.codePage, s.clock, imageThreads, &imageWorkers, s.digests});
  ReadingProgress reading(s.events, Now(s), [&s] { return Now(s); });
  ImportContext ctx{
      sink, reading, log, {s.clock, s.guids, s.codePage, s.formats}, &state.abortRequested,
      {},   {},      {}};
  std::exception_ptr failure;
  std::chrono::milliseconds writingStart{};
  std::int64_t bytesWritten = 0;
  try {
    DirectoryWalk walk(ctx);
    doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) {
      if (state.abortRequested.load()) throw RunAborted();
      bytesWritten = bytes;
      XmlProgress(s, state, bytes, writingStart);
    });
    doc.AddAttribute(doc.Root(), "ver", "1.00.00");
    doc.AddAttribute(doc.Root(), "source", s.codePage.ToUtf8(s.computerName) + ".V5IMPORT");
    doc.AddAttribute(doc.Root(), "modified",
                     FormatXmlDateTime(EncodeDateTime(s.clock.Now()), s.clock.Zone()));
    doc.AddAttribute(doc.Root(), "comment",
                     PercentEncode("Imported via Quillbox5-7 Import Utility."));
    // The declaration is final before the walk, so the file can be written while the store is
    // read; a cancelled or stopped run removes it again.
    doc.SetEncoding("UTF-8");
    doc.StreamTo([&]() -> std::unique_ptr<OutputSink> {
      if (!fileSink) throw std::logic_error("the export file was begun twice");
      return std::move(fileSink);
    });
    walk.ImportFromDirectory(dir);
  } catch (const RunAborted&) {
    throw;  // a stopped run writes nothing and finishes nothing
  } catch (...) {
    failure = std::current_exception();
  }
  state.totals = RunTotals{ctx.counters.clipsLoaded,
                           static_cast<std::int32_t>(ctx.stats.collections),
                           ctx.counters.clipsSkipped,
                           ctx.counters.itemsSkipped,
                           ctx.counters.collectionsUnread,
                           exportFile,
                           importLogPath,
                           {}};
  state.losses = std::move(ctx.losses);

  const bool cancelled = state.cancelled;
  // A walk that met no collection file was pointed at the wrong folder: an export without a
  // single collection would look like success.
  if (!failure && !cancelled && ctx.counters.collectionFiles == 0) {
    s.events.Warning(NoCollectionsMessage(dataDirectory, SuggestDataDirectory(dataDirectory)));
    return Ended(s, RunOutcome::NoCollections, state);
  }

  state.totalNodes = doc.CountNodes(doc.Root());
  s.events.AppendLine(std::to_string(state.totalNodes) + " Clips Processed");
  s.events.AppendLine("Writing output file");
  s.events.AppendLine("");
  if (!cancelled) {
    writingStart = Now(s);
    s.events.Progress(ProgressValues{RunPhase::Writing, 0, state.totalNodes, 0, 0, 0});
    doc.SaveDocument();
    // Only now is the file synced and in place.
    s.events.Progress(
        ProgressValues{RunPhase::Done, state.totalNodes, state.totalNodes, 100, bytesWritten,
                       RatePerSecond(state.totalNodes, SecondsSince(s, writingStart))});
  }
  s.events.AppendLine("Operation Completed");
  log.Report(LogLevel::Session, log_section::kRun, "Operation Completed");
  const RunOutcome outcome = cancelled ? RunOutcome::Cancelled : RunOutcome::Written;
  Ended(s, outcome, state);
  if (failure) std::rethrow_exception(failure);
  return outcome;
}

}  // namespace qb

// The conversion run: one data directory into one export file.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "common/clock.h"
#include "common/guid.h"
#include "common/monotonic.h"
#include "export/written_digests.h"
#include "log/import_log.h"
#include "log/log_reporter.h"
#include "platform/codepage.h"
#include "platform/exit_cleanup.h"
#include "platform/system.h"
#include "reader/run_aborted.h"
#include "run/data_dir_choice.h"
#include "run/output_paths.h"
#include "run/run_events.h"
#include "run/run_summary.h"

namespace qb {

// What a run needs from the program around it; all references outlive the run.
struct RunServices {
  RunEvents& events;
  Clock& clock;
  GuidSource& guids;
  const platform::AnsiCodePage& codePage;
  platform::ClipboardFormats& formats;
  std::string computerName;   // in the ANSI code page; empty when it cannot be had
  unsigned imageThreads = 0;  // threads for PNG encoding (0: the cores the process may run on)
  // The program's import log, opened at start-up (none: the run has none); its path is kept out
  // of the store like the export's.
  ImportLog* importLog = nullptr;
  // Where the run's import-log entries go; none: importLog, whose first failed write the shell is
  // told of (ImportLogFailed).
  LogReporter* log = nullptr;
  // Where the save lists its named temporary for the interrupt watcher (none: not listed).
  platform::FilesLeftBehind* leftBehind = nullptr;
  // Where digests of what is written are kept for a check of the export (none: not kept).
  WrittenDigests* digests = nullptr;
  // For the rates of the progress figures; none: the system's steady clock.
  MonotonicNow now = nullptr;
};

// The state a shell keeps from one run to the next.
struct RunState {
  bool cancelled = false;        // set by Cancel; read once, just before the save
  CivilTime lastProgressTime{};  // when the progress display was last brought up to date
  std::int32_t totalNodes = 0;
  std::int32_t progressCount = 0;
  // Set from outside (Ctrl-C, closing the program): the run stops at the next clip, saves
  // nothing and raises RunAborted.
  std::atomic<bool> abortRequested{false};
  // What the last run exported and lost (reset when a run begins; filled once the walk ended).
  RunTotals totals;
  // Each loss of the last run in words (reset when a run begins; filled once the walk ended).
  LossReport losses;
};

// Where a run reads and writes.
struct RunPaths {
  DataDirChoice dataDir;  // and where it came from, for the message when it is missing
  std::string exportFile;
  // Where the run writes, when the shell decided it already (DecideOutputs for these paths and
  // the import log); none: the run decides.
  const OutputDecision* outputs = nullptr;
};

// Performs the whole run. Errors that escape the walk or the save go on out after the finishing
// steps, as the crash reporter of the shell would show them.
RunOutcome RunConversion(RunServices& services, RunState& state, const RunPaths& paths);

// The progress display of the save, once per progress event of the document (bytes: of the file
// written by it): the share stops short of 100 (see kLastPercentBeforeDone) until the file is in
// place; phaseStart: when the writing began, for the rate.
void XmlProgress(RunServices& services, RunState& state, std::int64_t bytes,
                 std::chrono::milliseconds phaseStart);

}  // namespace qb

// The conversion run: one data directory into one export file.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "common/clock.h"
#include "common/guid.h"
#include "log/log_reporter.h"
#include "platform/codepage.h"
#include "platform/exit_cleanup.h"
#include "platform/system.h"
#include "reader/run_aborted.h"
#include "run/data_dir_choice.h"
#include "run/run_shell.h"
#include "run/run_summary.h"

namespace qb {

// What a run needs from the program around it; all references outlive the run.
struct RunServices {
  RunShell& shell;
  Clock& clock;
  GuidSource& guids;
  const platform::AnsiCodePage& codePage;
  platform::ClipboardFormats& formats;
  std::string computerName;  // in the ANSI code page; empty when it cannot be had
  unsigned imageThreads = 0; // threads for PNG encoding (0: the cores the process may run on)
  // Where the run's import-log entries go; none: the program's import log, whose first failed
  // write the shell is told of (ImportLogFailed).
  LogReporter* log = nullptr;
  // Where the save lists its named temporary for the interrupt watcher (none: not listed).
  platform::FilesLeftBehind* leftBehind = nullptr;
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
};

enum class RunOutcome {
  ExportFolderMissing,  // the warning was shown; nothing else happened
  OutputRefused,        // the export path or the import log would write into the store, or the
                        // export path is not a regular file: the warning was shown, nothing else
  DataDirMissing,       // the warning was shown after the "User Click " entry
  NoCollections,        // the walk found no collection file: the warning was shown, no file written
  Cancelled,            // the walk ran but no file was written
  Written,              // the export file was written
};

// Where a run reads and writes.
struct RunPaths {
  DataDirChoice dataDir;  // and where it came from, for the message when it is missing
  std::string exportFile;
};

// Performs the whole run. Errors that escape the walk or the save go on out after the finishing
// steps, as the crash reporter of the shell would show them.
RunOutcome RunConversion(RunServices& services, RunState& state, const RunPaths& paths);
// The same for a data directory the user chose.
RunOutcome RunConversion(RunServices& services, RunState& state, const std::string& dataDirectory,
                         const std::string& exportFile);

// The progress display of the save, once per progress event of the document: the indicator
// stops short of 100 (see kLastPercentBeforeDone) until the file is in place.
void XmlProgress(RunServices& services, RunState& state);

}  // namespace qb

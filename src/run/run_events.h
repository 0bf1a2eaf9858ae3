// What a conversion run tells the program around it (the window, the command line, a test) as it
// goes. The run knows nothing of what is shown: a shell turns these events into its lines, bars
// and buttons, and keeps itself responsive from them at a pace of its own.
#pragma once
#include <string>

#include "common/progress_log.h"
#include "reader/loss_report.h"
#include "run/progress_values.h"
#include "run/run_summary.h"

namespace qb {

enum class RunOutcome {
  ExportFolderMissing,  // the warning was shown; nothing else happened
  OutputRefused,        // the export path or the import log would write into the store, or the
                        // export path is not a regular file: the warning was shown, nothing else
  DataDirMissing,       // the warning was shown after the "User Click " entry
  NoCollections,        // the walk found no collection file: the warning was shown, no file written
  Cancelled,            // the walk ran but no file was written
  Written,              // the export file was written
};

// How a run ended. Sent once per run, last; not when a failed save or a stop leaves the run. An
// error that left the walk is raised after it (the outcome then says what became of the file).
struct RunEnd {
  RunOutcome outcome;
  const RunTotals& totals;   // what the run exported and lost (empty before the walk)
  const LossReport& losses;  // each loss in words (empty before the walk)

  // The run went through its finishing steps ("Operation Completed"): the export's folder may be
  // opened and the window may be left.
  bool Finished() const {
    return outcome == RunOutcome::Written || outcome == RunOutcome::Cancelled;
  }
};

// Lines of the progress log come as ProgressLog's AppendLine and ReplaceLastLine (UTF-8).
class RunEvents : public ProgressLog {
 public:
  // The figures of the progress: at the start of each phase, between clips while the store is
  // read, whenever the share of the nodes written changes or the save's line is brought up to
  // date, and once the file is in place.
  virtual void Progress(const ProgressValues& values) = 0;
  // A warning the user must see before the run goes on or ends (it waits for no answer).
  virtual void Warning(const std::string& text) = 0;
  // Told once per run when an import-log entry could not be written (the text names the cause);
  // the run goes on. By default a line of the progress log.
  virtual void ImportLogFailed(const std::string& text) { AppendLine(text); }
  virtual void Ended(const RunEnd& end) = 0;
};

}  // namespace qb

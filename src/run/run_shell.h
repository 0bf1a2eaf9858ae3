// What a conversion run asks of the program around it (the window, the command line, a test).
#pragma once
#include <string>

#include "reader/walk_progress_log.h"
#include "run/progress_values.h"

namespace qb {

// The progress log (append or replace a line, the walk's figures between clips) and the rest of
// what a run shows.
class RunShell : public WalkProgressLog {
 public:
  // A warning box with the warning icon, the text and one OK button; returns when closed.
  virtual void ShowWarning(const std::string& text) = 0;

  // The progress indicator, 0 to 100 (a larger value shows and reads back as 100).
  virtual void SetProgress(int position) = 0;
  virtual int Progress() const = 0;
  virtual void RepaintProgress() = 0;
  // The figures behind the indicator: at the start of each phase, between clips while the store
  // is read, with each update of the save's line, and once the file is in place.
  virtual void ShowProgress(const ProgressValues& values) { (void)values; }

  // Lets the program handle the input and painting that are pending.
  virtual void ProcessPendingEvents() = 0;

  virtual void EnableDone() = 0;
  virtual void ShowOpenExportDir() = 0;

  // Told once per run when an import-log entry could not be written (the text names the cause);
  // the run goes on. The window shows it as a line of the progress log.
  virtual void ImportLogFailed(const std::string& text) { AppendLine(text); }
};

}  // namespace qb

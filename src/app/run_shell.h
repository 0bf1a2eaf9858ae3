// What a conversion run asks of the program around it (the window, the command line, a test).
#pragma once
#include <cstdint>
#include <string>

namespace qb {

// Figures of the walk so far, for a shell that shows progress while the store is read.
struct WalkStats {
  std::int64_t collections = 0;
  std::int64_t clips = 0;       // clip records met (loaded or skipped)
  std::int64_t storeBytes = 0;  // bytes of collection files and clip data files read
};

class IRunShell {
 public:
  virtual ~IRunShell() = default;

  // A warning box with the warning icon, the text and one OK button; returns when closed.
  virtual void ShowWarning(const std::string& text) = 0;

  // The progress log; lines are UTF-8.
  virtual void AppendLine(const std::string& line) = 0;
  virtual void ReplaceLastLine(const std::string& line) = 0;

  // The progress indicator, 0 to 100 (a larger value shows and reads back as 100).
  virtual void SetProgress(int position) = 0;
  virtual int Progress() const = 0;
  virtual void RepaintProgress() = 0;

  // Lets the program handle the input and painting that are pending.
  virtual void ProcessPendingEvents() = 0;

  virtual void EnableDone() = 0;
  virtual void ShowOpenExportDir() = 0;

  // Called between clips while the store is read; a shell may show the figures or keep its
  // window responsive. It should throttle itself: calls come often.
  virtual void WalkProgress(const WalkStats& stats) { (void)stats; }
};

}  // namespace qb

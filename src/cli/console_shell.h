// The command line's side of a run: the progress log on standard output, a progress bar on a
// terminal's standard error, warnings on standard error.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "run/run_shell.h"

namespace qb::cli {

class ConsoleShell final : public RunShell {
 public:
  // onBrokenOutput is called once, when a write to standard output or error finds its reader gone.
  ConsoleShell(bool quiet, bool progressBar, std::function<void()> onBrokenOutput = {})
      : quiet_(quiet), bar_(progressBar), onBrokenOutput_(std::move(onBrokenOutput)) {}
  ~ConsoleShell() override { Finish(); }

  void ShowWarning(const std::string& text) override;
  void AppendLine(const std::string& line) override;
  void ReplaceLastLine(const std::string& line) override;
  void SetProgress(int position) override;
  int Progress() const override { return progress_; }
  void RepaintProgress() override;
  void ProcessPendingEvents() override {}
  void EnableDone() override {}
  void ShowOpenExportDir() override {}
  void WalkProgress(const WalkStats& stats) override;
  void ImportLogFailed(const std::string& text) override;

  // Prints the line still held back and clears the progress bar.
  void Finish();
  bool WarningShown() const { return warned_; }

 private:
  void ClearBar();
  void Print(const std::string& line);
  // Notices a write that failed because the reader of the pipe has gone.
  void Check(bool written);

  bool quiet_;
  bool bar_;
  bool warned_ = false;
  bool barShown_ = false;
  bool broken_ = false;
  std::function<void()> onBrokenOutput_;
  int progress_ = 0;
  // The newest line is held until the next one comes, so the line the save rewrites is printed
  // once, in its last form.
  std::optional<std::string> pending_;
  std::chrono::steady_clock::time_point lastBar_{};
};

}  // namespace qb::cli

// The command line's side of a run: the progress log on standard output (the whole of it, or an
// overview), a progress line on a terminal's standard error, warnings on standard error.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "run/run_shell.h"

namespace qb::cli {

enum class Output {
  Quiet,     // nothing on standard output
  Overview,  // the collections, their errors, the walk's results, each on one line
  Verbose,   // every line of the progress log, as the window shows it
};

class ConsoleShell final : public RunShell {
 public:
  // onBrokenOutput is called once, when a write to standard output or error finds its reader gone.
  ConsoleShell(Output output, bool progressLine, std::function<void()> onBrokenOutput = {})
      : output_(output), bar_(progressLine), onBrokenOutput_(std::move(onBrokenOutput)) {}
  ~ConsoleShell() override { Finish(); }

  void ShowWarning(const std::string& text) override;
  void AppendLine(const std::string& line) override;
  void ReplaceLastLine(const std::string& line) override;
  void SetProgress(int position) override;
  int Progress() const override { return progress_; }
  void RepaintProgress() override;
  void ShowProgress(const ProgressValues& values) override;
  void ProcessPendingEvents() override {}
  void EnableDone() override {}
  void ShowOpenExportDir() override {}
  void WalkProgress(const WalkStats& stats) override;
  void ImportLogFailed(const std::string& text) override;

  // Prints the line still held back and clears the progress line.
  void Finish();
  // A line of standard output outside the progress log (the closing summary); none when quiet.
  void PrintOutput(const std::string& line);
  // A message on standard error, after "qb5to7: ", whatever the output.
  void PrintMessage(const std::string& text);
  bool WarningShown() const { return warned_; }

 private:
  void ClearBar();
  void DrawBar();
  void Print(const std::string& line);
  // Notices a write that failed because the reader of the pipe has gone.
  void Check(bool written);

  Output output_;
  bool bar_;
  bool warned_ = false;
  bool barShown_ = false;
  bool broken_ = false;
  std::function<void()> onBrokenOutput_;
  int progress_ = 0;
  ProgressValues values_;
  std::chrono::steady_clock::time_point phaseStart_ = std::chrono::steady_clock::now();
  // The newest line is held until the next one comes, so the line the save rewrites is printed
  // once, in its last form.
  std::optional<std::string> pending_;
  std::chrono::steady_clock::time_point lastBar_{};
};

}  // namespace qb::cli

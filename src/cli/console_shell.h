// The command line's side of a run: the progress log on standard output (the whole of it, or an
// overview), a progress line on a terminal's standard error that fits the terminal's width (none
// on one narrower than kNarrowestBar columns), warnings on standard error.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "run/run_events.h"

namespace qb::cli {

enum class Output {
  Quiet,     // nothing on standard output
  Overview,  // the collections, their errors, the walk's results, each on one line
  Verbose,   // every line of the progress log, as the window shows it
};

// The progress line that fits `columns` (0: not known, taken as 80); empty when they are fewer than
// kNarrowestBar. The amounts, the rate and the time left are left out, last first, where they do
// not fit.
inline constexpr int kNarrowestBar = 40;
std::string ProgressLineText(const ProgressValues& values, int columns);

class ConsoleShell final : public RunEvents {
 public:
  // onBrokenOutput is called once, when a write to standard output or error finds its reader gone;
  // columns gives the terminal's width as each progress line is drawn (none or 0: not known).
  ConsoleShell(Output output, bool progressLine, std::function<void()> onBrokenOutput = {},
               std::function<int()> columns = {})
      : output_(output),
        bar_(progressLine),
        onBrokenOutput_(std::move(onBrokenOutput)),
        columns_(std::move(columns)) {}
  ~ConsoleShell() override { Finish(); }

  void Warning(const std::string& text) override;
  void AppendLine(const std::string& line) override;
  void ReplaceLastLine(const std::string& line) override;
  // The progress line, drawn at the start of each phase and at most every 100 ms after it; once
  // the file is in place it stays complete until it is cleared.
  void Progress(const ProgressValues& values) override;
  void ImportLogFailed(const std::string& text) override;
  void Ended(const RunEnd& end) override { (void)end; }

  // Prints the line still held back and clears the progress line.
  void Finish();
  // A line of standard output outside the progress log (the closing summary); none when quiet.
  void PrintOutput(const std::string& line);
  // A message on standard error, after "qb5to7: ", whatever the output.
  void PrintMessage(const std::string& text);

 private:
  void ClearBar();
  void DrawBar();
  void Print(const std::string& line);
  // Notices a write that failed because the reader of the pipe has gone.
  void Check(bool written);

  Output output_;
  bool bar_;
  bool barShown_ = false;
  bool broken_ = false;
  std::function<void()> onBrokenOutput_;
  std::function<int()> columns_;
  ProgressValues values_;
  std::optional<RunPhase> phase_;  // of the line last drawn; none before the first
  // The newest line is held until the next one comes, so the line the save rewrites is printed
  // once, in its last form.
  std::optional<std::string> pending_;
  std::chrono::steady_clock::time_point lastBar_{};
};

}  // namespace qb::cli

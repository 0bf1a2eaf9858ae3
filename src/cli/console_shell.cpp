/*
 * Prints a run's log to standard output while a progress line is redrawn in place on standard
 * error. Log lines pass through a one-line buffer and then the output filter; progress values pass
 * through a time limit before being drawn. Both streams may share a terminal, so the progress line
 * is erased before other text is printed. Finish must run last to release the buffered line, and
 * the destructor sees to that.
 */
#include "cli/console_shell.h"

#include <algorithm>
#include <cerrno>

#include "cli/log_lines.h"
#include "cli/progress_texts.h"
#include "platform/console.h"

namespace qb::cli {

namespace {

constexpr int kBarWidth = 16;
constexpr int kUnknownColumns = 80;

// "12.1 of 27.0 MB" or "1234 of 5678 nodes".
std::string Amounts(const ProgressValues& v) {
  char text[64];
  if (v.phase == RunPhase::Reading) {
    std::snprintf(text, sizeof text, "%.1f of %.1f MB", static_cast<double>(v.done) / 1e6,
                  static_cast<double>(v.total) / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%lld of %lld nodes", static_cast<long long>(v.done),
                  static_cast<long long>(v.total));
  }
  return text;
}

}  // namespace

void ConsoleShell::Check(bool written) {
  // errno means something only right after a failed write, so callers pass the result straight in.
  // Failures other than a closed pipe are ignored.
  if (written || errno != EPIPE || broken_) return;
  // Set before the callback, so output it prints through this shell cannot call it again.
  broken_ = true;
  if (onBrokenOutput_) onBrokenOutput_();
}

void ConsoleShell::ClearBar() {
  if (!barShown_) return;
  // Returns to the first column and erases to the end of the line, leaving the cursor where the
  // next text starts.
  Check(std::fputs("\r\033[K", stderr) >= 0);
  barShown_ = false;
}

void ConsoleShell::Print(const std::string& line) {
  if (output_ == Output::Quiet) return;
  if (output_ == Output::Overview && !IsOverviewLine(line)) return;
  PrintOutput(output_ == Output::Overview ? OneLine(line) : line);
}

void ConsoleShell::PrintOutput(const std::string& line) {
  if (output_ == Output::Quiet) return;
  ClearBar();
  // Flushing each line makes a closed pipe show up at this line instead of when the buffer fills.
  const bool written = platform::WriteText(stdout, line + "\n") && std::fflush(stdout) == 0;
  Check(written);
}

void ConsoleShell::PrintMessage(const std::string& text) {
  ClearBar();
  platform::WriteText(stderr, "qb5to7: " + text + "\n");
}

void ConsoleShell::Warning(const std::string& text) { PrintMessage(text); }

void ConsoleShell::ImportLogFailed(const std::string& text) { PrintMessage(text); }

void ConsoleShell::AppendLine(const std::string& line) {
  // Append A, append B, replace with C, then Finish prints A and C; B is never shown.
  if (pending_) Print(*pending_);
  pending_ = line;
}

void ConsoleShell::ReplaceLastLine(const std::string& line) { pending_ = line; }

void ConsoleShell::Progress(const ProgressValues& values) {
  values_ = values;
  if (!bar_) return;
  const auto now = std::chrono::steady_clock::now();
  // A new phase is drawn at once, even within 100 ms of the last drawing; the first call also
  // passes, since phase_ is still empty.
  if (phase_ == values.phase && now - lastBar_ < std::chrono::milliseconds(100)) return;
  phase_ = values.phase;
  lastBar_ = now;
  DrawBar();
}

// Reading [########        ]  50%  12.1 of 24.2 MB  8.1 MB/s  2 s left
std::string ProgressLineText(const ProgressValues& values, int columns) {
  if (columns <= 0) columns = kUnknownColumns;
  if (columns < kNarrowestBar) return {};
  // One column short of the width: a line that reaches the last column wraps on some terminals.
  const std::size_t most = static_cast<std::size_t>(columns) - 1;
  const int percent = std::clamp(values.percent, 0, 100);
  // Whole cells only, rounded down: 50% fills 8 of 16 and 6% fills none, so the bar is full only
  // at 100%.
  const int filled = percent * kBarWidth / 100;
  std::string line = values.phase == RunPhase::Reading ? "Reading [" : "Writing [";
  line += std::string(static_cast<std::size_t>(filled), '#');
  line += std::string(static_cast<std::size_t>(kBarWidth - filled), ' ');
  char shown[16];
  std::snprintf(shown, sizeof shown, "] %3d%%", percent);
  line += shown;
  if (values.phase != RunPhase::Done && values.total > 0) {
    std::string parts[3] = {Amounts(values), RateText(values.phase, values.rate), {}};
    if (const auto left = SecondsLeft(values.done, values.total, values.rate)) {
      parts[2] = DurationText(*left) + " left";
    }
    for (const std::string& part : parts) {
      if (part.empty()) continue;
      // The fixed part takes 31 characters. At 60 columns the limit is 59: "12.1 of 24.2 MB"
      // brings the line to 48, "8.1 MB/s" to 58, and "2 s left" would need 68. Stopping at the
      // first misfit keeps a later, shorter part from appearing without the earlier one.
      if (line.size() + 2 + part.size() > most) break;
      line += "  " + part;
    }
  }
  if (line.size() > most) line.resize(most);
  return line;
}

void ConsoleShell::DrawBar() {
  const std::string line = ProgressLineText(values_, columns_ ? columns_() : 0);
  if (line.empty()) {  // too narrow now: none, and none left from before
    ClearBar();
    return;
  }
  const int n = std::fprintf(stderr, "\r\033[K%s", line.c_str());
  Check(n >= 0 && std::fflush(stderr) == 0);
  barShown_ = true;
}

void ConsoleShell::Finish() {
  if (pending_) Print(*pending_);
  // Emptied so that a second call, such as the destructor's, prints nothing twice.
  pending_.reset();
  // Still needed after Print, which leaves the progress line alone when the output is quiet or
  // filters the line out.
  ClearBar();
}

}  // namespace qb::cli

#include "cli/console_shell.h"

#include <cerrno>

#include "platform/console.h"
#include "run/log_lines.h"

namespace qb::cli {

namespace {

constexpr int kBarWidth = 16;
constexpr std::size_t kMostColumns = 79;  // one line of an 80-column terminal

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
  if (written || errno != EPIPE || broken_) return;
  broken_ = true;
  if (onBrokenOutput_) onBrokenOutput_();
}

void ConsoleShell::ClearBar() {
  if (!barShown_) return;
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
  const bool written = platform::WriteText(stdout, line + "\n") && std::fflush(stdout) == 0;
  Check(written);
}

void ConsoleShell::PrintMessage(const std::string& text) {
  ClearBar();
  platform::WriteText(stderr, "qb5to7: " + text + "\n");
}

void ConsoleShell::ShowWarning(const std::string& text) {
  warned_ = true;
  PrintMessage(text);
}

void ConsoleShell::ImportLogFailed(const std::string& text) { PrintMessage(text); }

void ConsoleShell::AppendLine(const std::string& line) {
  if (pending_) Print(*pending_);
  pending_ = line;
}

void ConsoleShell::ReplaceLastLine(const std::string& line) { pending_ = line; }

void ConsoleShell::SetProgress(int position) { progress_ = position > 100 ? 100 : position < 0 ? 0 : position; }

void ConsoleShell::ShowProgress(const ProgressValues& values) {
  if (values.phase != values_.phase) phaseStart_ = std::chrono::steady_clock::now();
  values_ = values;
}

// Reading [########        ]  50%  12.1 of 24.2 MB  8.1 MB/s  2 s left
void ConsoleShell::DrawBar() {
  const int filled = progress_ * kBarWidth / 100;
  std::string line = values_.phase == RunPhase::Reading ? "Reading [" : "Writing [";
  line += std::string(static_cast<std::size_t>(filled), '#');
  line += std::string(static_cast<std::size_t>(kBarWidth - filled), ' ');
  char percent[16];
  std::snprintf(percent, sizeof percent, "] %3d%%", progress_);
  line += percent;
  if (values_.phase != RunPhase::Done && values_.total > 0) {
    const double elapsed = SecondsSince(phaseStart_);
    line += "  " + Amounts(values_);
    const std::string rate = RateText(values_.phase, values_.done, elapsed);
    if (!rate.empty()) line += "  " + rate;
    if (const auto left = SecondsLeft(values_.done, values_.total, elapsed)) {
      line += "  " + DurationText(*left) + " left";
    }
  }
  if (line.size() > kMostColumns) line.resize(kMostColumns);
  const int n = std::fprintf(stderr, "\r\033[K%s", line.c_str());
  Check(n >= 0 && std::fflush(stderr) == 0);
  barShown_ = true;
}

void ConsoleShell::RepaintProgress() {
  // Once the file is in place the line stays complete until it is cleared.
  if (bar_ && (values_.phase != RunPhase::Done || progress_ == 100)) DrawBar();
}

void ConsoleShell::WalkProgress(const WalkStats& stats) {
  (void)stats;  // the figures came with ShowProgress
  if (!bar_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastBar_ < std::chrono::milliseconds(100)) return;
  lastBar_ = now;
  DrawBar();
}

void ConsoleShell::Finish() {
  if (pending_) Print(*pending_);
  pending_.reset();
  ClearBar();
}

}  // namespace qb::cli

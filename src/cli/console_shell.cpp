#include "cli/console_shell.h"

#include <cerrno>

#include "platform/console.h"

namespace qb::cli {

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
  if (quiet_) return;
  ClearBar();
  const bool written = platform::WriteText(stdout, line + "\n") && std::fflush(stdout) == 0;
  Check(written);
}

void ConsoleShell::ShowWarning(const std::string& text) {
  warned_ = true;
  ClearBar();
  platform::WriteText(stderr, "qb5to7: " + text + "\n");
}

void ConsoleShell::ImportLogFailed(const std::string& text) {
  ClearBar();
  platform::WriteText(stderr, "qb5to7: " + text + "\n");
}

void ConsoleShell::AppendLine(const std::string& line) {
  if (pending_) Print(*pending_);
  pending_ = line;
}

void ConsoleShell::ReplaceLastLine(const std::string& line) { pending_ = line; }

void ConsoleShell::SetProgress(int position) { progress_ = position > 100 ? 100 : position < 0 ? 0 : position; }

void ConsoleShell::RepaintProgress() {
  if (!bar_) return;
  constexpr int kWidth = 40;
  const int filled = progress_ * kWidth / 100;
  const int n = std::fprintf(stderr, "\r\033[KWriting [%.*s%*s] %3d%%", filled,
                             "########################################", kWidth - filled, "", progress_);
  Check(n >= 0 && std::fflush(stderr) == 0);
  barShown_ = true;
}

void ConsoleShell::WalkProgress(const WalkStats& stats) {
  if (!bar_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastBar_ < std::chrono::milliseconds(100)) return;
  lastBar_ = now;
  const int n = std::fprintf(stderr, "\r\033[KReading: %lld collections, %lld clips, %.1f MB",
                             static_cast<long long>(stats.collections), static_cast<long long>(stats.clips),
                             static_cast<double>(stats.storeBytes) / 1e6);
  Check(n >= 0 && std::fflush(stderr) == 0);
  barShown_ = true;
}

void ConsoleShell::Finish() {
  if (pending_) Print(*pending_);
  pending_.reset();
  ClearBar();
}

}  // namespace qb::cli

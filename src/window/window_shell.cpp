#include "window/window_shell.h"

#include <algorithm>

namespace qb::window {

std::chrono::milliseconds SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

WindowShell::WindowShell(WindowView& view, MonotonicNow now)
    : view_(view), now_(now ? std::move(now) : MonotonicNow(&SteadyNow)) {}

void WindowShell::BeginRun() {
  lastEvents_.reset();
  phase_.reset();
}

void WindowShell::ShowWarning(const std::string& text) { view_.Warn(text); }

void WindowShell::AppendLine(const std::string& line) {
  view_.AppendLogLine(line);
  Breathe();
}

void WindowShell::ReplaceLastLine(const std::string& line) {
  view_.ReplaceLastLogLine(line);
  Breathe();
}

void WindowShell::SetProgress(int position) { view_.SetProgress(std::clamp(position, 0, 100)); }

void WindowShell::ShowProgress(const ProgressValues& values) {
  SetProgress(values.percent);
  if (phase_ == values.phase) return;
  phase_ = values.phase;
  view_.RepaintProgress();
}

int WindowShell::Progress() const { return view_.Progress(); }

void WindowShell::RepaintProgress() { view_.RepaintProgress(); }

void WindowShell::ProcessPendingEvents() {
  view_.ProcessPendingEvents();
  lastEvents_ = now_();
}

void WindowShell::EnableDone() { view_.EnableButton(Button::Done, true); }

void WindowShell::ShowOpenExportDir() { view_.ShowButton(Button::OpenExportDir, true); }

void WindowShell::WalkProgress(const WalkStats& stats) {
  (void)stats;
  Breathe();
}

void WindowShell::Breathe() {
  if (lastEvents_ && now_() - *lastEvents_ < kBreathMs) return;
  ProcessPendingEvents();
}

}  // namespace qb::window

#include "window/window_shell.h"

#include <algorithm>

namespace qb::window {

WindowShell::WindowShell(WindowView& view, MonotonicNow now)
    : view_(view), now_(now ? std::move(now) : MonotonicNow(&SteadyNow)) {}

void WindowShell::BeginRun() {
  lastEvents_.reset();
  phase_.reset();
  SetProgress(0);  // the last run's full bar goes as the next one starts
}

void WindowShell::AppendLine(const std::string& line) {
  view_.AppendLogLine(line);
  Breathe();
}

void WindowShell::ReplaceLastLine(const std::string& line) {
  view_.ReplaceLastLogLine(line);
  Breathe();
}

void WindowShell::Progress(const ProgressValues& values) {
  // The figures come between clips; the bar is told only when its position moves.
  const int position = std::clamp(values.percent, 0, 100);
  if (position != shown_) {
    view_.SetProgress(position);
    shown_ = position;
  }
  if (phase_ != values.phase) {
    phase_ = values.phase;
    view_.RepaintProgress();
  }
  Breathe();
}

void WindowShell::Warning(const std::string& text) { view_.Warn(text); }

void WindowShell::Ended(const RunEnd& end) {
  if (end.Finished()) {
    view_.EnableButton(Button::Done, true);
    // A written export keeps the bar full until the next run; a cancelled run clears it.
    if (end.outcome != RunOutcome::Written) SetProgress(0);
    view_.ShowButton(Button::OpenExportDir, true);
  } else if (end.outcome == RunOutcome::NoCollections) {
    view_.SetProgress(0);
    shown_ = 0;
  }
}

void WindowShell::SetProgress(int position) {
  shown_ = std::clamp(position, 0, 100);
  view_.SetProgress(shown_);
  view_.RepaintProgress();
}

int WindowShell::Progress() const { return view_.Progress(); }

void WindowShell::Breathe() {
  const std::chrono::milliseconds now = now_();
  if (lastEvents_ && now - *lastEvents_ < kBreathMs) return;
  view_.ProcessPendingEvents();
  lastEvents_ = now_();
}

}  // namespace qb::window

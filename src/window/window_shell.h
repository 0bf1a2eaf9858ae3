// The window's side of a conversion run: what the run asks of the window (RunShell),
// carried out through the view. While the store is read it lets the view handle pending input and
// painting, at most once per kBreathMs, so the window stays responsive without slowing the walk.
// The progress bar follows the run's figures: the share of the store's bytes while it is read,
// of the nodes while the file is written, and 100 only once the file is in place.
#pragma once
#include <chrono>
#include <functional>
#include <optional>

#include "run/run_shell.h"
#include "window/window_view.h"

namespace qb::window {

// A monotonic "now" in milliseconds; replaceable in tests.
using MonotonicNow = std::function<std::chrono::milliseconds()>;

// The steady clock of the system.
std::chrono::milliseconds SteadyNow();

class WindowShell final : public RunShell {
 public:
  // Pending events are let through at most this often while the store is read.
  static constexpr std::chrono::milliseconds kBreathMs{100};

  WindowShell(WindowView& view, MonotonicNow now);

  // Called as a run starts: the first line or clip of the run lets pending events through, so a
  // click made before it takes effect at once.
  void BeginRun();

  void ShowWarning(const std::string& text) override;
  void AppendLine(const std::string& line) override;
  void ReplaceLastLine(const std::string& line) override;
  // A value outside 0 to 100 is shown, and read back, as the nearer end.
  void SetProgress(int position) override;
  // The bar at the figures' share; painted at once when a phase begins, so the start of the
  // writing and the file in place show without waiting for the next breath.
  void ShowProgress(const ProgressValues& values) override;
  int Progress() const override;
  void RepaintProgress() override;
  void ProcessPendingEvents() override;
  void EnableDone() override;
  void ShowOpenExportDir() override;
  void WalkProgress(const WalkStats& stats) override;

 private:
  // Lets pending input and painting through when kBreathMs have passed since the last time.
  void Breathe();

  WindowView& view_;
  MonotonicNow now_;
  std::optional<std::chrono::milliseconds> lastEvents_;  // none: not since the run began
  std::optional<RunPhase> phase_;                        // none: no figures since the run began
};

}  // namespace qb::window

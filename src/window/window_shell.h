// The window's side of a conversion run: the run's events carried out through the view. The
// progress bar follows the run's figures (the share of the store's bytes while it is read, of the
// nodes while the file is written, 100 only once the file is in place), each new phase painted at
// once; after a written export it stays full until the next run begins. Lines go to the log box;
// the end enables Done and shows Open Export Directory. On every event it lets the view handle
// pending input and painting, at most once per kBreathMs, so the window stays responsive without
// slowing the run; a view may gather the lines until then. The bar is told only of a new position.
#pragma once
#include <chrono>
#include <optional>

#include "common/monotonic.h"
#include "run/run_events.h"
#include "window/window_view.h"

namespace qb::window {

using qb::MonotonicNow;
using qb::SteadyNow;

class WindowShell final : public RunEvents {
 public:
  // Pending events are let through at most this often during a run: the view's input, and its
  // painting of the lines and the bar, some twenty times a second.
  static constexpr std::chrono::milliseconds kBreathMs{50};

  WindowShell(WindowView& view, MonotonicNow now);

  // Called as a run starts: the bar goes back to 0, and the first event of the run lets pending
  // events through, so a click made before it takes effect at once.
  void BeginRun();

  void AppendLine(const std::string& line) override;
  void ReplaceLastLine(const std::string& line) override;
  void Progress(const ProgressValues& values) override;
  void Warning(const std::string& text) override;
  void Ended(const RunEnd& end) override;

  // The bar outside a run (start-up): a value outside 0 to 100 is shown, and read back, as the
  // nearer end; painted at once.
  void SetProgress(int position);
  int Progress() const;

 private:
  // Lets pending input and painting through when kBreathMs have passed since the last time.
  void Breathe();

  WindowView& view_;
  MonotonicNow now_;
  std::optional<std::chrono::milliseconds> lastEvents_;  // none: not since the run began
  std::optional<RunPhase> phase_;                        // none: no figures since the run began
  int shown_ = -1;  // the bar's position as last set; -1: not yet set
};

}  // namespace qb::window

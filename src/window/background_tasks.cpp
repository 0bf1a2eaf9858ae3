/*
 * Start returns only once the work, its posts and its finish have run; the delay is ignored.
 */
#include "window/background_tasks.h"

namespace qb::window {

void InlineTasks::Start(std::chrono::milliseconds /*delay*/, Work work) {
  if (ended_) return;
  const Finish finish = work(
      [](const Finish& f) {
        if (f) f();
      },
      std::stop_token());
  if (finish) finish();
}

}  // namespace qb::window

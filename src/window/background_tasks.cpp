#include "window/background_tasks.h"

namespace qb::window {

void InlineTasks::Start(std::chrono::milliseconds /*delay*/, Work work) {
  const Finish finish = work([](const Finish& f) {
    if (f) f();
  });
  if (finish) finish();
}

}  // namespace qb::window

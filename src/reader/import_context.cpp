#include "reader/import_context.h"

#include "app/run.h"

namespace qb {

void ImportContext::BetweenClips() {
  if (abortRequested != nullptr && abortRequested->load(std::memory_order_relaxed)) throw ERunAborted();
  shell.WalkProgress(stats);
}

}  // namespace qb

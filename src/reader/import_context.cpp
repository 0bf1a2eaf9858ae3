/*
 * Checks for a stop before showing progress; without an abort flag it never stops.
 */
#include "reader/import_context.h"

#include "reader/run_aborted.h"

namespace qb {

void ImportContext::BetweenClips() {
  if (abortRequested != nullptr && abortRequested->load(std::memory_order_relaxed))
    throw RunAborted();
  progress.WalkProgress(stats);
}

}  // namespace qb

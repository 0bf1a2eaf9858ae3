// The command line's exit statuses for the ways a run ends.
#pragma once
#include "run/run.h"
#include "run/run_summary.h"

namespace qb {

inline constexpr int kExitWritten = 0;  // the export file was written and nothing was lost
inline constexpr int kExitError = 1;    // an error ended the run, or it was cancelled
inline constexpr int kExitRefused =
    2;  // bad usage, a path that is missing or refused, no collections
inline constexpr int kExitLost =
    3;  // the export file was written, but clips, items or collection files were lost

int ExitStatusOf(RunOutcome outcome, const RunTotals& totals);

}  // namespace qb

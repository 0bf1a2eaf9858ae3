/*
 * Turns a run's outcome into a process status; the totals matter only once the file is written,
 * and every refusal shares the final return.
 */
#include "cli/exit_status.h"

namespace qb {

int ExitStatusOf(RunOutcome outcome, const RunTotals& totals) {
  switch (outcome) {
    case RunOutcome::Written:
      return SomethingLost(totals) ? kExitLost : kExitWritten;
    case RunOutcome::Cancelled:
      return kExitError;
    case RunOutcome::ExportFolderMissing:
    case RunOutcome::OutputRefused:
    case RunOutcome::DataDirMissing:
    case RunOutcome::NoCollections:
      break;
  }
  return kExitRefused;
}

}  // namespace qb

// The file lost-clips.txt beside the import log: written whole after a run that lost something,
// replacing the last run's, and removed after a run that lost nothing, so it never tells of an
// earlier run. Written in the folder the run's output decision opened and checked against the
// store.
#pragma once
#include <optional>
#include <string>

#include "export/export_target.h"
#include "run/output_paths.h"
#include "run/run.h"

namespace qb {

// The report's path: lost-clips.txt in the import log's folder (none without an import log).
std::string LossReportPath(const std::string& importLog);

// Writes the text under a temporary name and renames it over the report; false with the
// system's reason in whyNot.
bool WriteLossReport(const ExportTarget& target, const std::string& text, std::string* whyNot);

// Removes a report an earlier run left.
void RemoveLossReport(const ExportTarget& target);

// After a written export, what both programs do: the whole report written where the decision
// opened its folder when something was lost (its path then in state.totals.lossReport, for the
// summary), an earlier run's report removed when nothing was. The system's reason when the report
// could not be written; none otherwise, or when no report was named.
std::optional<std::string> KeepLossReport(const OutputDecision& outputs, RunState& state);

}  // namespace qb

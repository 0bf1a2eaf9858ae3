// The file lost-clips.txt beside the import log: written whole after a run that lost something,
// replacing the last run's, and removed after a run that lost nothing, so it never tells of an
// earlier run. Written in the folder the run's output decision opened and checked against the
// store.
#pragma once
#include <string>

#include "export/export_target.h"

namespace qb {

// The report's path: lost-clips.txt in the import log's folder (none without an import log).
std::string LossReportPath(const std::string& importLog);

// Writes the text under a temporary name and renames it over the report; false with the
// system's reason in whyNot.
bool WriteLossReport(const ExportTarget& target, const std::string& text, std::string* whyNot);

// Removes a report an earlier run left.
void RemoveLossReport(const ExportTarget& target);

}  // namespace qb

// Where a run may write, decided once at its start: the store is read and never written, so the
// export file and the import log must not lie in the data directory or below it (found by the
// identities of their folders, whatever path, link, letter case or mount leads there), must not
// be one of its files under another name, and the export path must lead to a regular file or
// nothing yet. Where that cannot be found out, the path is refused. The export is decided by its
// path before anything is written; the import log, opened before the data directory may be known,
// by the folder and the file it was opened with.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "export/export_target.h"
#include "log/import_log.h"

namespace qb {

struct OutputDecision {
  // The export path's folder does not exist (the run's own warning tells it).
  bool exportFolderMissing = false;
  // The warning that refuses the run, naming the paths.
  std::optional<std::string> refusal;
  // Where the export is written, when the folder exists and nothing is refused.
  std::optional<ExportTarget> exportTarget;
  // Where the loss report is written, when one was named and its folder opens.
  std::optional<ExportTarget> lossReportTarget;
  // The data directory as opened for the decision (none when it does not exist), against which
  // the import log, opened before, is checked by what it opened (ImportLogRefusal).
  std::shared_ptr<const platform::StoreFolder> store;
};

// A data directory that does not exist is not looked at; an empty loss report path is not looked
// at either.
OutputDecision DecideOutputs(const std::string& dataDirectory, const std::string& exportFile,
                             const std::string& lossReport = "");

// The warning that refuses the run because of where the import log lies (named by its path).
std::optional<std::string> ImportLogRefusal(const LogPlaceAnswer& place, const std::string& logPath,
                                            const std::string& dataDirectory);
// The open log against the decision's store (none: nothing to look at).
std::optional<std::string> ImportLogRefusal(const ImportLog& log, const OutputDecision& outputs,
                                            const std::string& dataDirectory);

}  // namespace qb

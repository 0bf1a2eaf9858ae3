/*
 * Runs the start-up in a fixed order: clipboard formats, default export name, the caller's last
 * look, then the log and its first entry. The log in the result stays null when that look says
 * stop or the log's place is refused.
 */
#include "run/program_start.h"

#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "run/output_paths.h"

namespace qb {

ProgramStart StartProgram(const StartUpSteps& steps) {
  for (const char* name : kStartupFormatNames) steps.formats.Register(name);
  ProgramStart start;
  start.exportDefaults =
      MakeExportDefaults(steps.documentsDir, steps.computerName, steps.clock.Now());
  const BeforeLog before = steps.beforeLog ? steps.beforeLog(start.exportDefaults) : BeforeLog{};
  if (!before.go) return start;
  ImportLog::File file = ImportLog::Open(steps.logPath, before.store);
  if (before.store != nullptr) {
    start.logRefusal = ImportLogRefusal(file.refused, steps.logPath, before.store->Path());
    if (start.logRefusal) return start;
  }
  // The opened file is moved into the log here, so its answer about the place has to be read
  // before this.
  start.log = std::make_unique<ImportLog>(kLogMask, steps.logPath, steps.clock, std::move(file));
  if (start.log->Failed() && steps.onLogFailure) steps.onLogFailure(*start.log);
  ImportLogReporter(start.log.get(), steps.onEntryFailure)
      .Report(LogLevel::Session, log_section::kStartUp, "Starting Up ");
  return start;
}

}  // namespace qb

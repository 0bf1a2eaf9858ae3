// The start-up both programs share (the command line, the Qt and the Win32 window): the clipboard
// formats registered, the default export name, and the import log opened with its first entry.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/clock.h"
#include "log/import_log.h"
#include "platform/output_folder.h"
#include "platform/system.h"
#include "run/defaults.h"

namespace qb {

// What the last look before the log decides: `go` false ends the start-up there and no log is
// opened; a store given keeps the log out of it (neither made nor written there).
struct BeforeLog {
  bool go = true;
  const platform::StoreFolder* store = nullptr;
};

struct StartUpSteps {
  Clock& clock;
  platform::ClipboardFormats& formats;
  std::string computerName;
  std::string documentsDir;  // empty when it cannot be had
  std::string logPath;
  // A last look before anything is written, given the default export name (none: the log is
  // always opened, wherever it lies).
  std::function<BeforeLog(const ExportDefaults&)> beforeLog;
  // The log could not be opened or its header written (its Failed()); start-up goes on.
  std::function<void(const ImportLog&)> onLogFailure;
  // The "Starting Up " entry could not be written (the text names the cause).
  std::function<void(const std::string&)> onEntryFailure;
};

struct ProgramStart {
  ExportDefaults exportDefaults;   // in the Documents folder
  std::unique_ptr<ImportLog> log;  // none when beforeLog ended the start-up or it was refused
  // The warning when the log lies in the store beforeLog named: no log is opened, nothing is
  // written, and the start-up ends.
  std::optional<std::string> logRefusal;
};

ProgramStart StartProgram(const StartUpSteps& steps);

}  // namespace qb

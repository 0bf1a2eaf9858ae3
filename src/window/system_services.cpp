/*
 * Gathers what the window model needs: the log path, computer name and folder argument are worked
 * out at once, the settings and documents folder only when the model calls for them.
 */
#include "window/system_services.h"

#include "platform/fs.h"
#include "platform/settings.h"
#include "platform/settings_remembered.h"
#include "platform/system.h"
#include "run/import_log_path.h"
#include "window/path_input.h"

namespace qb::window {

ModelServices SystemModelServices(Clock& clock, GuidSource& guids,
                                  const platform::AnsiCodePage& codePage,
                                  platform::ClipboardFormats& formats,
                                  const std::vector<std::string>& arguments) {
  // Filled by position, so the order must match the fields of ModelServices. The first {} leaves
  // the throttle on the steady clock, the last leaves Find its usual places.
  return ModelServices{
      clock,
      guids,
      codePage,
      formats,
      DefaultImportLogPath(),
      [] { return platform::FindDataDirectorySetting(); },
      [] { return platform::DocumentsDir(); },
      platform::ComputerName(),
      FolderArgument(arguments),
      [] { return platform::ReadRememberedFolders(); },
      [](const platform::RememberedFolders& f) { return platform::RememberFolders(f); },
      {},
      [] { return platform::ReadCheckExportOption(); },
      [](bool on) { return platform::RememberCheckExportOption(on); },
      {}};
}

}  // namespace qb::window

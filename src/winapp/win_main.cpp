// The Windows desktop program: one main window over the conversion run, started with a data
// directory as its one argument or without.
#include <windows.h>
#include <objbase.h>

#include <memory>

#include "common/guid.h"
#include "common/version.h"
#include "platform/command_line.h"
#include "platform/fs.h"
#include "platform/process_limits.h"
#include "platform/settings.h"
#include "platform/settings_remembered.h"
#include "platform/system.h"
#include "run/import_log_path.h"
#include "winapp/dialogs.h"
#include "winapp/main_window.h"
#include "window/program_arguments.h"
#include "window/system_services.h"

namespace {

// The version of the program's version resource, else the one it was built as.
qb::platform::FileVersion ProgramVersion() {
  return qb::platform::ExecutableFileVersion().value_or(qb::platform::FileVersion{
      qb::kVersionMajor, qb::kVersionMinor, qb::kVersionPatch, qb::kVersionTweak});
}

// --help and --version are told in a message box, and no window opens: whether one was asked.
bool TellsWithoutWindow(const std::vector<std::string>& arguments,
                        qb::winapp::SystemDialogs& dialogs) {
  const qb::window::ProgramRequest request = qb::window::RequestOf(arguments);
  if (request == qb::window::ProgramRequest::Help) {
    dialogs.Message(nullptr, qb::window::ProgramHelpText());
  } else if (request == qb::window::ProgramRequest::Version) {
    const qb::platform::FileVersion v = ProgramVersion();
    dialogs.Message(nullptr, qb::window::ProgramVersionText(
                                 std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                                 std::to_string(v.release) + "." + std::to_string(v.build)));
  }
  return request != qb::window::ProgramRequest::Window;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  qb::platform::RaiseOpenFileLimit();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  qb::winapp::SystemDialogs dialogs;
  int status = 0;
  try {
    const std::unique_ptr<qb::Clock> clock = qb::platform::MakeSystemClock();
    const std::unique_ptr<qb::GuidSource> guids = qb::MakeRandomGuidSource();
    const qb::platform::AnsiCodePage codePage;
    qb::platform::ClipboardFormats formats;
    char* none[] = {nullptr};
    qb::platform::Utf8Arguments utf8(0, none);  // read from the wide command line
    const std::vector<std::string> arguments(utf8.Values(), utf8.Values() + utf8.Count());
    if (TellsWithoutWindow(arguments, dialogs)) {
      if (SUCCEEDED(com)) CoUninitialize();
      return 0;
    }
    qb::winapp::WindowServices services{
        qb::window::SystemModelServices(*clock, *guids, codePage, formats, arguments), dialogs,
        ProgramVersion(), [] { PostQuitMessage(0); }};
    qb::winapp::MainWindow window(services);
    window.Show(showCommand);
    status = qb::winapp::RunMessageLoop(window);
  } catch (const std::exception& e) {
    dialogs.Error(nullptr, e.what());
    status = 1;
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}

// Times a conversion run through the Windows window for the benchmark of the window against the
// command line (tools/bench-window-run.sh): opens the window on the store given, with the export
// folder as its Documents folder, waits until the store's figures are shown under the import path
// box, presses Enter in that box as a user would and handles the window's messages until the run
// has returned. Prints the run's seconds, the log box's lines and whether its last line is in
// view; exits 1 when no export was written.
// Usage: qb5to7-win-bench STORE_DIR EXPORT_DIR IMPORT_LOG (under Wine on an X display).
#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "common/guid.h"
#include "platform/command_line.h"
#include "platform/system.h"
#include "platform/win_text.h"
#include "win_fakes.h"
#include "winapp/main_window.h"
#include "window/window_texts.h"

namespace {

using qb::winapp::kDataDirBoxId;
using qb::winapp::kLogBoxId;

// Handles the window's messages for a while, so that it is painted before the run.
void Wait(qb::winapp::MainWindow& window, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
    qb::winapp::PumpPendingMessages(window);
    Sleep(10);
  }
}

std::string NoteOf(qb::winapp::MainWindow& window) {
  wchar_t text[512] = {};
  GetWindowTextW(window.Control(qb::winapp::kStoreNoteId), text, 512);
  return qb::platform::Narrow(text);
}

// Handles the window's messages until the line under the import path box shows the store's
// figures, as a user sees them before pressing Enter (the store is counted off the window's
// thread; a run started before the count has ended shares the cores with it); 60 s at most.
void WaitForTheStoreNote(qb::winapp::MainWindow& window) {
  const ULONGLONG end = GetTickCount64() + 60000;
  while (GetTickCount64() < end) {
    const std::string note = NoteOf(window);
    if (!note.empty() && note != qb::window::kCountingStoreText) return;
    Wait(window, 20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qb::platform::Utf8Arguments arguments(argc, argv);
  if (arguments.Count() != 4) {
    std::fprintf(stderr, "usage: qb5to7-win-bench STORE_DIR EXPORT_DIR IMPORT_LOG\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::string store = arguments.Values()[1];
  const std::string exportDir = arguments.Values()[2];
  const std::string importLog = arguments.Values()[3];

  const std::unique_ptr<qb::Clock> clock = qb::platform::MakeSystemClock();
  const std::unique_ptr<qb::GuidSource> guids = qb::MakeRandomGuidSource();
  const qb::platform::AnsiCodePage codePage;
  qb::platform::ClipboardFormats formats;
  qb::winapp::testing::FakeDialogs dialogs;
  qb::winapp::WindowServices services{
      qb::window::ModelServices{
          *clock,
          *guids,
          codePage,
          formats,
          importLog,
          [] { return qb::platform::DataDirectorySetting{}; },
          [exportDir]() -> const std::string& { return exportDir; },  // copied by each caller
          "BENCH",
          store,
          {},
          {},
          {},
          {},
          {},
          {}},
      dialogs,
      qb::platform::FileVersion{1, 0, 0, 1},
      {}};
  qb::winapp::MainWindow window(services);
  window.Show(SW_SHOWNORMAL);
  SetForegroundWindow(window.Handle());
  SetFocus(window.Control(kDataDirBoxId));
  WaitForTheStoreNote(window);
  Wait(window, 300);

  const auto start = std::chrono::steady_clock::now();
  qb::winapp::testing::PressKey(VK_RETURN);  // Go, from the import path box
  qb::winapp::testing::WaitForGo(window);    // the check before the run, then the run
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

  const HWND box = window.Control(kLogBoxId);
  const bool written = window.Model().LastOutcome() == qb::RunOutcome::Written;
  std::printf("window run %.3f s, %ld log lines, last line %s, export %s\n", took.count(),
              static_cast<long>(SendMessageW(box, LVM_GETITEMCOUNT, 0, 0)),
              qb::winapp::testing::LastLineInView(box) ? "in view" : "NOT in view",
              written ? window.Model().ExportFile().c_str() : "NOT written");
  for (const std::string& w : dialogs.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  for (const std::string& e : dialogs.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
  return written ? 0 : 1;
}

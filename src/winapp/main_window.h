// The main window in Win32: standard controls laid out as the Qt window's, their notifications,
// the keys, drops and the DPI of the monitor, over the window model of the core, which makes every
// decision (window/window_model.h). Texts are UTF-8 inside and wide at the system's calls.
#pragma once
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/version.h"
#include "winapp/dialogs.h"
#include "window/log_line_store.h"
#include "window/placement.h"
#include "window/threaded_tasks.h"
#include "window/window_model.h"
#include "window/window_view.h"

namespace qb::winapp {

// The controls' identifiers (GetDlgItem finds them), in the order the Tab key visits those it stops
// at.
enum ControlId : int {
  kDataDirBoxId = 100,
  kBrowseDataDirId,
  kFindStoresId,
  kExportBoxId,
  kBrowseExportId,
  kGoId,
  kCancelId,
  kDoneId,
  kOpenExportDirId,
  kAboutId,
  kDataDirLabelId,
  kExportLabelId,
  kLogLabelId,
  kLogBoxId,
  kProgressBarId,
  kCheckExportId,
  kWhatWasLostId,
  kStoreNoteId,
};

// The message that wakes the window to show what its background tasks finished.
inline constexpr UINT kTasksFinishedMessage = WM_APP + 1;

// What the window needs from the program around it; all references outlive the window.
struct WindowServices {
  window::ModelServices model;
  Dialogs& dialogs;
  platform::FileVersion version;
  std::function<void()> closed;  // the window is gone (the program ends its message loop)
};

class MainWindow final : private window::WindowView {
 public:
  // Makes the window and its controls, hidden, and runs the model's start-up steps.
  explicit MainWindow(WindowServices& services);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Centred in the work area of its monitor at the design size (scaled for the monitor's DPI,
  // never larger than the area), then shown.
  void Show(int showCommand);

  HWND Handle() const { return window_; }
  HWND Control(ControlId id) const { return GetDlgItem(window_, id); }
  bool IsOpen() const { return window_ != nullptr; }
  int Dpi() const { return dpi_; }
  int LabelWidth() const { return labelWidth_; }
  // The tip of the line under the import path box: all of its text.
  std::string StoreNoteTip() const;
  window::WindowModel& Model() { return model_; }

  // A message of the loop before it is dispatched: Enter, Escape, Tab and the accelerators of
  // the window's controls (Alt and a letter; a bare letter goes to the focused control). True
  // when it was handled here.
  bool HandleKey(MSG& message);

  // The log box's lines, as the list shows them once the pending ones are told.
  const window::LogLineStore& LogLines() const { return log_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  // main_window_controls.cpp: the controls, their font and places.
  void CreateControls();
  void ApplyDpi(int dpi);
  void LayOutControls();
  void MinimumSize(MINMAXINFO& info) const;

  void Command(int id, int code);
  void Click(ControlId id);
  // After Go, or a task's end that may have run it: the log shown, a window closed meanwhile ended.
  void AfterRun();
  void Dropped(HDROP drop);
  HWND ButtonOf(window::Button button) const;
  // The focus back where it was when the window was last active, at first the import path box.
  void RestoreFocus();
  // Hides the window; it is destroyed at once, or when the run in progress has returned.
  void EndWindow();

  // The view's side of the model.
  void ShowDataDirectory(const std::string& path) override;
  void ShowExportFile(const std::string& path) override;
  void ShowStoreNote(const std::string& text) override;
  void SetLog(const std::vector<std::string>& lines) override;
  void AppendLogLine(const std::string& line) override;
  void ReplaceLastLogLine(const std::string& line) override;
  // The log box told of the lines not yet in it, at once, and its last line scrolled into view;
  // outside a run at each new line, in a run through ShowPending.
  void ShowPendingLog();
  // The log's lines cut again into rows when the room of the list's column or its font changed.
  void WrapLogToItsWidth();
  // The log box's keys (Ctrl+A, Ctrl+C) and menu; true when the key was one of them.
  bool LogKey(const MSG& message);
  void LogMenu(POINT at);
  void CopySelectedLog();
  void SetProgress(int position) override;
  int Progress() const override;
  void RepaintProgress() override;
  // The bar told of the position it was last given, when it has not been told yet (during a run
  // the position is kept until then).
  void ShowPendingProgress();
  // The log's lines and the bar's position not yet shown, shown: at the run's passes of the
  // messages, at most every kLogPace, before a dialog and after the run.
  void ShowPending();
  void ProcessPendingEvents() override;
  void EnableButton(window::Button button, bool enabled) override;
  void ShowButton(window::Button button, bool visible) override;
  void ShowCheckExport(bool checked) override;
  void Warn(const std::string& text) override;
  void Inform(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool Ask(const std::string& question) override;
  std::optional<std::size_t> Choose(const std::string& question,
                                    const std::vector<std::string>& answers) override;
  std::optional<std::size_t> PickFromList(const std::string& headline,
                                          const std::vector<std::string>& lines) override;
  std::optional<std::string> PickFolder(const std::string& start,
                                        const std::string& headline) override;
  std::optional<std::string> PickSaveFile(const window::SaveFileRequest& request) override;
  bool OpenFolder(const std::string& folder, const std::string& file) override;
  void ShowAbout() override;
  void ShowLossReport(const std::string& intro, const std::string& report) override;
  void Close() override;
  // The owner of the window's messages: the loss report's dialog while it is open.
  HWND MessageOwner() const { return openDialog_ != nullptr ? openDialog_ : window_; }

  WindowServices& services_;
  HWND window_ = nullptr;
  // The window the tasks' threads wake (none before it is made and once it is gone); the tasks
  // before the model, which uses them, and gone after it.
  std::atomic<HWND> wakeWindow_{nullptr};
  window::ThreadedTasks tasks_;
  window::WindowModel model_;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  HFONT font_ = nullptr;
  HWND noteTip_ = nullptr;     // the tip of the line under the import path box
  int labelWidth_ = 0;         // the widest label's text in font_, in pixels
  window::Rect placedClient_;  // the client area it was placed with; empty: not yet shown
  bool settingText_ = false;   // the import path box is being set, not typed into
  bool goHadFocus_ = false;    // Go gets the focus back after a run it started with the focus
  HWND focus_ = nullptr;       // the control to focus when the window is active again
  bool endAfterRun_ = false;   // closed during a run: destroyed when the run has returned
  HWND openDialog_ = nullptr;  // the loss report's dialog while its Open Folder is at work
  // The log box's lines; the list asks for the text of the rows it paints. A run's lines are
  // gathered and the list told of them at the pace of the run's passes of the messages.
  window::LogLineStore log_;
  int logRoom_ = 0;          // the room the rows were cut for, in pixels
  HFONT logFont_ = nullptr;  // and the font
  static constexpr std::chrono::milliseconds kLogPace{200};
  std::optional<std::chrono::milliseconds> logToldAt_;  // during a run: when the list was last told
  std::optional<int> pendingProgress_;  // the bar's position during a run, until the bar is told
};

// Handles the pending messages of the thread (the window's keys first) and returns when none is
// left; a WM_QUIT met is put back for the loop that waits for it.
void PumpPendingMessages(MainWindow& window);

// The program's message loop: until WM_QUIT; its code.
int RunMessageLoop(MainWindow& window);

}  // namespace qb::winapp

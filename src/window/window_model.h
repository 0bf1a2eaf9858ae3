// The main window's behaviour, toolkit-free: the start-up defaults, what each button does and
// when, which buttons are enabled or shown, the texts, the questions, and the conversion run
// through the window's RunShell. A view (Qt, Win32, a test) shows what it is told through
// WindowView and hands the user's input to the commands below.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_remembered.h"
#include "run/run.h"
#include "window/window_shell.h"
#include "window/window_view.h"

namespace qb::window {

// What the window needs from the program around it; all references outlive the model.
struct ModelServices {
  Clock& clock;
  GuidSource& guids;
  const platform::AnsiCodePage& codePage;
  platform::ClipboardFormats& formats;
  std::string logFileName;                         // where the import log is kept
  std::function<std::string()> readDataDirectory;  // the old program's saved data directory
  std::function<std::string()> documentsDir;       // empty when it cannot be had
  std::string computerName;
  std::string folderArgument;  // the folder the program was started with; empty: none
  // Our own settings: what was remembered, and keeping the folders of a written export (none:
  // nothing is remembered or kept).
  std::function<platform::RememberedFolders()> readRemembered;
  std::function<bool(const platform::RememberedFolders&)> remember;
  MonotonicNow now;  // for the input throttle; none: the system's steady clock
};

class WindowModel {
 public:
  WindowModel(WindowView& view, ModelServices& services);

  // The start-up steps: the controls' first states and the help text, the progress bar at 0,
  // the clipboard formats, the import log, the data directory and the default export file.
  void StartUp();

  // The commands, one per button, and what the user types, drops or closes.
  void BrowseDataDirectory();
  void BrowseExportFile();
  void Go();
  void Cancel();  // the Cancel button and the Escape key
  void Done();
  void ShowAbout();
  void OpenExportDirectory();
  void EditDataDirectory(const std::string& text);
  bool AcceptsDrop(const std::vector<std::string>& paths) const;
  void Drop(const std::vector<std::string>& paths);
  // The user closes the window (its close box, the system's menu): whether it may close.
  bool CloseRequested();

  const std::string& DataDirectory() const { return dataDirectory_; }
  const std::string& ExportFile() const { return exportFile_; }
  const std::string& SaveDialogInitialFolder() const { return saveDialogFolder_; }
  const RunState& State() const { return state_; }
  bool RunInProgress() const { return running_; }
  // How the last run ended; nothing before the first, or when it ended by an error or a stop.
  std::optional<RunOutcome> LastOutcome() const { return lastOutcome_; }
  // The window's side of the runs.
  WindowShell& Shell() { return shell_; }

 private:
  void ChooseDataDirectory(const platform::RememberedFolders& remembered);
  void ChooseExportFile(const platform::RememberedFolders& remembered);
  void SetDataDirectory(const std::string& path);
  // Asked before a run in progress is given up: true when the user agreed, and the run stops.
  bool ConfirmStop();
  // Closes the view without asking again.
  void CloseView();

  WindowView& view_;
  ModelServices& services_;
  WindowShell shell_;
  std::string dataDirectory_;
  std::string exportFile_;        // the save dialog's file name
  std::string saveDialogFolder_;  // the save dialog's initial folder
  RunState state_;
  std::optional<RunOutcome> lastOutcome_;
  bool running_ = false;
  bool closing_ = false;
};

}  // namespace qb::window

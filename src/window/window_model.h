// The main window's behaviour, toolkit-free: the start-up defaults, what each button does and
// when, which buttons are enabled or shown, the texts, the questions, and the conversion run,
// whose events the window's WindowShell shows. A view (Qt, Win32, a test) shows what it is told
// through WindowView and hands the user's input to the commands below.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "export/export_check.h"
#include "log/import_log.h"
#include "platform/settings.h"
#include "platform/settings_remembered.h"
#include "platform/store_places.h"
#include "run/data_dir_choice.h"
#include "run/defaults.h"
#include "run/output_paths.h"
#include "run/partial_store.h"
#include "run/run.h"
#include "run/store_search.h"
#include "window/background_tasks.h"
#include "window/window_shell.h"
#include "window/window_view.h"

namespace qb::window {

// What the window needs from the program around it; all references outlive the model.
struct ModelServices {
  Clock& clock;
  GuidSource& guids;
  const platform::AnsiCodePage& codePage;
  platform::ClipboardFormats& formats;
  std::string logFileName;  // where the import log is kept (opened at start-up)
  // The old program's saved data directory and where it was found (none: nothing saved).
  std::function<platform::DataDirectorySetting()> findDataDirectory;
  std::function<std::string()> documentsDir;  // empty when it cannot be had
  std::string computerName;
  std::string folderArgument;  // the folder the program was started with; empty: none
  // Our own settings: what was remembered, and keeping the folders of a written export (none:
  // nothing is remembered or kept).
  std::function<platform::RememberedFolders()> readRemembered;
  std::function<bool(const platform::RememberedFolders&)> remember;
  MonotonicNow now;  // for the input throttle; none: the system's steady clock
  // The "check the export after writing" option as our settings keep it, and keeping it when the
  // user changes it (none: off, and not kept).
  std::function<bool()> readCheckExport;
  std::function<bool(bool)> rememberCheckExport;
  // Where Find searches; none: the usual places and the saved data directory.
  std::function<std::vector<platform::StorePlace>()> searchPlaces;
};

// How long after the last change of the import path its store is counted.
inline constexpr std::chrono::milliseconds kStoreNoteDelay{300};

class WindowModel {
 public:
  // tasks: where the store is counted and searched for, off the window's thread (none: at once,
  // on the caller's thread).
  WindowModel(WindowView& view, ModelServices& services, BackgroundTasks* tasks = nullptr);
  // The tasks still at work are stopped and waited for.
  ~WindowModel();
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  // The start-up steps: the controls' first states (the check option as remembered), the help
  // text and the import log's place, the progress bar at 0, the clipboard formats, the import log,
  // the data directory and the default export file.
  void StartUp();

  // The commands, one per button, and what the user types, drops or closes.
  void BrowseDataDirectory();
  void BrowseExportFile();
  // Searches for stores off the window's thread, telling the folder it is in under the import
  // path box, then offers those found; the one picked becomes the data directory.
  void FindStores();
  // Whether the data directory is only part of a store is checked off the window's thread first
  // (the line under the import path box says so; Go stays disabled and a second Go does nothing),
  // then the run starts, after the question when it is part of one: the whole store (the data
  // directory becomes its root), only the part, or nothing. With the check option on, the export
  // written is checked off the window's thread too; its lines follow the summary, and Go is
  // enabled again once it has ended.
  void Go();
  void Cancel();  // the Cancel button and the Escape key
  void Done();
  void ShowAbout();
  // The export's folder in the file manager, the export selected where the system can; a warning
  // when no file manager opens it.
  void OpenExportDirectory();
  void EditDataDirectory(const std::string& text);
  // The user ticked or cleared "check the export after writing": kept in our settings (nothing is
  // said when it cannot be); a run takes the option as it was when it started.
  void SetCheckExport(bool on);
  // What was lost: the last run's whole loss report in its dialog.
  void ShowLossReport();
  // The dialog's Open Folder: the folder of the loss report and the import log, the report
  // selected while it is there; a warning when no file manager opens it.
  void OpenLossReportFolder();
  bool AcceptsDrop(const std::vector<std::string>& paths) const;
  void Drop(const std::vector<std::string>& paths);
  // The user closes the window (its close box, the system's menu): whether it may close. When it
  // may, the work off the window's thread (a count, a search, a check) is stopped and waited for.
  bool CloseRequested();

  const std::string& DataDirectory() const { return dataDir_.path; }
  // The file the Export File box shows: the default name made free ("_2", "_3", ...) so that no
  // earlier export is replaced, or the name chosen in the save dialog, which is replaced. After a
  // run that wrote it, the file just written, until a path changes or the next run starts (each
  // moves a default name on to the next free one).
  const std::string& ExportFile() const { return exportFile_; }
  bool ExportFileIsDefault() const { return !defaultExportFile_.empty(); }
  const std::string& SaveDialogInitialFolder() const { return saveDialogFolder_; }
  const RunState& State() const { return state_; }
  bool CheckExport() const { return checkExport_; }
  // The last run's whole loss report; empty when it lost nothing (or wrote no export).
  const std::string& LossReport() const { return lossReport_; }
  bool RunInProgress() const { return running_; }
  bool SearchInProgress() const { return searching_; }
  // Whether the part-of-store check before a run, or the check of the export after it, is at work.
  bool CheckInProgress() const { return checkingStore_ || checkingExport_; }
  // How the last run ended; nothing before the first, or when it ended by an error or a stop.
  std::optional<RunOutcome> LastOutcome() const { return lastOutcome_; }
  // The window's side of the runs.
  WindowShell& Shell() { return shell_; }

 private:
  void ChooseDataDirectory(const platform::RememberedFolders& remembered);
  void ChooseExportFile(const platform::RememberedFolders& remembered);
  void SetDataDirectory(const std::string& path);
  // A default export name moves on to the first free one (shown when it changed).
  void KeepDefaultExportFree();
  // The user changed a path: a default name moves on from a file just written.
  void PathChanged();
  // The line after the help text that says where the import log is.
  void TellImportLogPlace();
  // The run's last line: what it exported and lost.
  void TellSummary();
  // window_model_results.cpp: after a written export, lost-clips.txt kept as the command line
  // keeps it and What was lost shown when something was; the export read back and compared with
  // what was written.
  void KeepLossReport(const OutputDecision& outputs);
  // Starts the check off the window's thread; ExportChecked tells its end.
  void CheckWrittenExport(const std::string& exportFile, WrittenDigests digests);
  void ExportChecked(const ExportCheck& check);
  // The conversion run itself, once the data directory is settled.
  void Run();
  // Go is enabled again once neither a run nor a check holds it.
  void EnableGoWhenIdle();
  // Asked before a run in progress is given up: true when the user agreed, and the run stops.
  bool ConfirmStop();
  // Closes the view without asking again.
  void CloseView();
  // The window closes: the tasks are stopped and waited for, and nothing they found is shown.
  void EndTasks();
  // The line under the import path box for the data directory now chosen, counted a moment later
  // off the window's thread; a count for a path changed since is dropped.
  void CountStoreLater();
  void ShowNote(const std::string& text);
  // The line under the import path box as it should be now: the search's own while it searches,
  // the check's while it checks, else the store's.
  void ShowStoreLine();
  void OfferFoundStores(const StoreSearch& found);
  // window_model_store.cpp: the check whether the data directory is only part of a store, off the
  // window's thread, then the run (PartOfStoreChecked).
  void CheckPartOfStoreThenRun();
  void PartOfStoreChecked(const std::string& checked, std::optional<PartialStore> partial);
  // Whether the run goes on, after the question when the data directory is only part of a store.
  bool AskAboutPartOfStore(std::optional<PartialStore> partial);

  WindowView& view_;
  ModelServices& services_;
  WindowShell shell_;
  InlineTasks inlineTasks_;
  BackgroundTasks& tasks_;
  std::unique_ptr<ImportLog> log_;
  ExportDefaults documentsDefaults_;  // the default export name in the Documents folder
  DataDirChoice dataDir_;          // with where it came from, as a run names it when it is missing
  std::string exportFile_;         // the save dialog's file name
  std::string defaultExportFile_;  // the default name before it is made free; empty: chosen
  std::string saveDialogFolder_;   // the save dialog's initial folder
  std::string writtenExport_;      // the file the last run wrote; empty: it wrote none
  RunState state_;
  std::optional<RunOutcome> lastOutcome_;
  std::string lossReport_;          // the last run's report in words; empty: nothing was lost
  bool lossReportWritten_ = false;  // and it is in lost-clips.txt
  bool checkExport_ = false;
  int pathChanges_ = 0;  // counted, so a run knows whether one was made while it ran
  bool running_ = false;
  bool closing_ = false;
  bool searching_ = false;
  bool checkingStore_ = false;   // the part-of-store check before a run
  bool checkingExport_ = false;  // the check of the export just written
  int noteRequest_ = 0;          // counts the paths chosen; a count answers only the latest
  // Asked to stop once a newer path is chosen, so a count of an older one ends soon.
  std::shared_ptr<std::stop_source> countStop_ = std::make_shared<std::stop_source>();
  std::string storeNote_;                    // the store's line, shown again after a search
  std::optional<PartialStore> partOfStore_;  // the run reads only part of this store
};

}  // namespace qb::window

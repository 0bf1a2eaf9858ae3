#include "window/window_model.h"

#include <exception>
#include <memory>
#include <utility>

#include "log/import_log.h"
#include "platform/fs.h"
#include "run/defaults.h"
#include "run/loss_report_file.h"
#include "run/program_start.h"
#include "run/run_summary.h"
#include "window/path_input.h"
#include "window/window_lines.h"
#include "window/window_texts.h"

namespace qb::window {

WindowModel::WindowModel(WindowView& view, ModelServices& services, BackgroundTasks* tasks)
    : view_(view),
      services_(services),
      shell_(view, services.now),
      tasks_(tasks != nullptr ? *tasks : inlineTasks_) {}

WindowModel::~WindowModel() {
  countStop_->request_stop();
  tasks_.EndAll();
}

void WindowModel::StartUp() {
  std::vector<std::string> help;
  for (const char* paragraph : kHelpParagraphs) help.emplace_back(paragraph);
  view_.SetLog(help);
  for (const Button b : {Button::BrowseDataDir, Button::FindStores, Button::BrowseExport,
                         Button::Go, Button::Cancel, Button::About}) {
    view_.EnableButton(b, true);
  }
  view_.EnableButton(Button::Done, false);
  view_.ShowButton(Button::OpenExportDir, false);
  view_.EnableButton(Button::WhatWasLost, true);
  view_.ShowButton(Button::WhatWasLost, false);
  checkExport_ = services_.readCheckExport && services_.readCheckExport();
  view_.ShowCheckExport(checkExport_);

  shell_.SetProgress(0);

  ProgramStart start =
      StartProgram(StartUpSteps{services_.clock,
                                services_.formats,
                                services_.computerName,
                                services_.documentsDir ? services_.documentsDir() : std::string(),
                                services_.logFileName,
                                {},
                                [this](const ImportLog&) { view_.Inform(kCannotOpenLog); },
                                [this](const std::string& text) { view_.ShowError(text); }});
  log_ = std::move(start.log);
  documentsDefaults_ = start.exportDefaults;
  TellImportLogPlace();

  const platform::RememberedFolders remembered =
      services_.readRemembered ? services_.readRemembered() : platform::RememberedFolders{};
  ChooseDataDirectory(remembered);
  ChooseExportFile(remembered);
}

// The folder argument, else the remembered folder while it exists, else the old program's
// setting, which is kept even when its folder is gone (the box then stays empty).
void WindowModel::ChooseDataDirectory(const platform::RememberedFolders& remembered) {
  if (!services_.folderArgument.empty()) {
    SetDataDirectory(services_.folderArgument);
    return;
  }
  if (!remembered.dataDirectory.empty() && platform::DirectoryExists(remembered.dataDirectory)) {
    SetDataDirectory(remembered.dataDirectory);
    return;
  }
  dataDir_ = SavedDataDirectory(services_.findDataDirectory ? services_.findDataDirectory()
                                                            : platform::DataDirectorySetting{});
  if (platform::DirectoryExists(dataDir_.path)) view_.ShowDataDirectory(dataDir_.path);
  CountStoreLater();  // a saved folder that is gone is told under the empty box
}

// Below the help text, so a user who looks for the details of a run knows where they are.
void WindowModel::TellImportLogPlace() {
  view_.AppendLogLine(ImportLogPlaceLine(log_->LogFileName(), log_->IsOpen()));
  view_.AppendLogLine("");
}

// The default name in the remembered export folder while it exists, else in the Documents
// folder's export folder or the Documents folder itself.
void WindowModel::ChooseExportFile(const platform::RememberedFolders& remembered) {
  ExportDefaults defaults;
  if (!remembered.exportFolder.empty() && platform::DirectoryExists(remembered.exportFolder)) {
    defaults =
        ExportDefaultsIn(remembered.exportFolder, services_.computerName, services_.clock.Now());
  } else {
    defaults = documentsDefaults_;
  }
  saveDialogFolder_ = defaults.initialFolder;
  defaultExportFile_ = defaults.fileName;
  exportFile_ = FreeExportName(defaultExportFile_);
  view_.ShowExportFile(exportFile_);
}

void WindowModel::KeepDefaultExportFree() {
  if (defaultExportFile_.empty()) return;
  const std::string free = FreeExportName(defaultExportFile_);
  if (free == exportFile_) return;
  exportFile_ = free;
  view_.ShowExportFile(exportFile_);
}

void WindowModel::PathChanged() {
  ++pathChanges_;
  KeepDefaultExportFree();
}

// The data directory the user gave: typed, picked, dropped or named as the argument.
void WindowModel::SetDataDirectory(const std::string& path) {
  dataDir_ = ChosenDataDirectory(path);
  view_.ShowDataDirectory(dataDir_.path);
  PathChanged();
  CountStoreLater();
}

void WindowModel::BrowseDataDirectory() {
  try {
    if (const std::optional<std::string> folder =
            view_.PickFolder(dataDir_.path, kDataDirHeadline)) {
      SetDataDirectory(*folder + platform::kPathSeparator);  // a drive root gets its second one
    }
  } catch (...) {
    // Whatever goes wrong while browsing leaves the data directory as it was, without a message.
  }
}

void WindowModel::BrowseExportFile() {
  PathChanged();  // the dialog starts from the next free name, not the file just written
  const SaveFileRequest request{kSaveDialogTitle, kSaveDialogSuffix, kSaveDialogFilter,
                                saveDialogFolder_, exportFile_};
  if (const std::optional<std::string> chosen = view_.PickSaveFile(request)) {
    exportFile_ = *chosen;
    defaultExportFile_.clear();  // a name the user chose is replaced when it exists
  }
  view_.ShowExportFile(exportFile_);  // a cancelled dialog leaves the name as it was
}

void WindowModel::SetCheckExport(bool on) {
  checkExport_ = on;
  if (services_.rememberCheckExport) (void)services_.rememberCheckExport(on);
}

void WindowModel::EditDataDirectory(const std::string& text) {
  const std::string path = CleanTypedPath(text);
  dataDir_ = ChosenDataDirectory(path);
  if (path != text) view_.ShowDataDirectory(path);
  PathChanged();
  CountStoreLater();
}

bool WindowModel::AcceptsDrop(const std::vector<std::string>& paths) const {
  return DroppedFolder(paths).has_value();
}

void WindowModel::Drop(const std::vector<std::string>& paths) {
  if (const std::optional<std::string> folder = DroppedFolder(paths)) SetDataDirectory(*folder);
}

void WindowModel::Go() {
  // One run at a time: events are handled during a run and during the checks around it.
  if (running_ || checkingStore_ || checkingExport_) return;
  CheckPartOfStoreThenRun();
}

// Go is disabled since the check began (disabled again, a view would lose whether it had the
// focus).
void WindowModel::Run() {
  running_ = true;
  state_.abortRequested = false;
  lastOutcome_.reset();
  writtenExport_.clear();
  lossReport_.clear();
  lossReportWritten_ = false;
  view_.ShowButton(Button::WhatWasLost, false);  // the last run's losses are not this one's
  shell_.BeginRun();
  // Another program may have written the default name since it was shown.
  KeepDefaultExportFree();
  // The run's own copies: the user may browse while the store is read.
  RunPaths paths{dataDir_, exportFile_};
  const std::string& exportFile = paths.exportFile;
  const int pathChangesBefore = pathChanges_;
  RunServices run{shell_,
                  services_.clock,
                  services_.guids,
                  services_.codePage,
                  services_.formats,
                  services_.computerName,
                  0,
                  log_.get()};
  // The option as it was at Go: a tick during the run is the next run's.
  WrittenDigests digests;
  const bool check = checkExport_;
  if (check) run.digests = &digests;
  try {
    // Decided here, as the command line does, so the loss report beside the import log is kept
    // out of the store like the export and the log.
    const OutputDecision outputs =
        DecideOutputs(paths.dataDir.path, exportFile, LossReportPath(log_->LogFileName()));
    paths.outputs = &outputs;
    lastOutcome_ = RunConversion(run, state_, paths);
    if (lastOutcome_ == RunOutcome::Written) {
      writtenExport_ = exportFile;
      KeepLossReport(outputs);
      TellSummary();
      if (check) CheckWrittenExport(exportFile, std::move(digests));
    }
  } catch (const RunAborted&) {
    // The user agreed to stop it during the save: nothing was written, and the window is closing.
  } catch (const std::exception& e) {
    view_.ShowError(e.what());
  } catch (...) {
    view_.ShowError(kUnknownRunError);
  }
  running_ = false;
  EnableGoWhenIdle();
  // The box keeps the file just written, so the user looks for the right one; a path changed
  // during the run, or the next Go, moves a default name on, so no run replaces this one's file.
  if (lastOutcome_ != RunOutcome::Written || pathChanges_ != pathChangesBefore) {
    KeepDefaultExportFree();
  }
  if (lastOutcome_ == RunOutcome::Written && services_.remember) {
    // Settings that cannot be kept cost only the next start-up's convenience: nothing is said.
    services_.remember(
        platform::RememberedFolders{paths.dataDir.path, platform::FolderOf(exportFile)});
  }
}

void WindowModel::EnableGoWhenIdle() {
  if (!running_ && !checkingStore_ && !checkingExport_) view_.EnableButton(Button::Go, true);
}

// For a data directory that is only part of a store, which store, as the command line's summary.
void WindowModel::TellSummary() {
  std::string text = SummaryText(state_.totals);
  if (partOfStore_) text += "  " + PartialStoreNote(*partOfStore_);
  view_.AppendLogLine(text);
}

bool WindowModel::ConfirmStop() {
  if (!view_.Ask(kStopRunQuestion)) return false;
  state_.cancelled = true;  // read just before the save: a run still reading saves nothing
  // Once the save has begun (it counts its progress events), the stop ends it before the rename.
  if (state_.progressCount > 0) state_.abortRequested = true;
  return true;
}

void WindowModel::Cancel() {
  if (running_ && !ConfirmStop()) return;
  state_.cancelled = true;
  CloseView();
}

void WindowModel::Done() {
  if (running_ && !ConfirmStop()) return;
  CloseView();
}

bool WindowModel::CloseRequested() {
  if (!closing_ && running_ && !ConfirmStop()) return false;
  EndTasks();
  return true;
}

void WindowModel::CloseView() {
  EndTasks();  // a view may close without asking
  closing_ = true;
  view_.Close();
  closing_ = false;
}

// What the tasks would still show belongs to a window that is gone.
void WindowModel::EndTasks() {
  countStop_->request_stop();  // the count looks at its own stop only
  tasks_.EndAll();
  searching_ = false;
  checkingStore_ = false;
  checkingExport_ = false;
}

void WindowModel::ShowAbout() { view_.ShowAbout(); }

// The folder of the file the last run wrote, with the file selected while it is there; after a
// run that wrote none, the folder of the export file.
void WindowModel::OpenExportDirectory() {
  const std::string& file = writtenExport_.empty() ? exportFile_ : writtenExport_;
  const std::string folder = platform::FolderOf(file) + platform::kPathSeparator;
  const bool select = !writtenExport_.empty() && platform::FileExists(writtenExport_);
  if (!view_.OpenFolder(folder, select ? writtenExport_ : std::string())) {
    view_.Warn(kCannotOpenFolder + ("\"" + folder + "\"."));
  }
}

}  // namespace qb::window

// What the window model asks of a window toolkit: the few things a view shows and the questions
// it puts to the user. A view holds no decisions of its own; it turns the user's input into the
// model's commands and carries out these calls. Texts are UTF-8, paths the platform layer's.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qb::window {

// The window's buttons, by their role.
enum class Button {
  BrowseDataDir,
  FindStores,
  BrowseExport,
  Go,
  Cancel,
  Done,
  OpenExportDir,
  About,
  WhatWasLost,
};

// The save dialog's settings and the name it starts with.
struct SaveFileRequest {
  std::string title;
  std::string defaultSuffix;  // added when the name typed has none
  std::string filter;
  std::string initialFolder;
  std::string fileName;  // a full path
};

class WindowView {
 public:
  virtual ~WindowView() = default;

  // The two path boxes.
  virtual void ShowDataDirectory(const std::string& path) = 0;
  virtual void ShowExportFile(const std::string& path) = 0;
  // The line under the import path box: what its store holds, or what is wrong with it (empty:
  // nothing). It wraps to the box's width.
  virtual void ShowStoreNote(const std::string& text) = 0;

  // The log box: its whole text, one entry per line (or paragraph); a line added at the end; its
  // last line replaced.
  virtual void SetLog(const std::vector<std::string>& lines) = 0;
  virtual void AppendLogLine(const std::string& line) = 0;
  virtual void ReplaceLastLogLine(const std::string& line) = 0;

  // The progress bar, 0 to 100 (the model keeps the value in range), and painting it at once.
  virtual void SetProgress(int position) = 0;
  virtual int Progress() const = 0;
  virtual void RepaintProgress() = 0;

  // Handles the input and painting that are pending, and returns when none is left.
  virtual void ProcessPendingEvents() = 0;

  virtual void EnableButton(Button button, bool enabled) = 0;
  virtual void ShowButton(Button button, bool visible) = 0;
  // The "check the export after writing" box ticked or not (the user's clicks tick it themselves
  // and go to WindowModel::SetCheckExport).
  virtual void ShowCheckExport(bool checked) = 0;

  // Message boxes, each returning when closed: a warning, a plain message, an error that no
  // handler took, and a yes-or-no question (true: yes).
  virtual void Warn(const std::string& text) = 0;
  virtual void Inform(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  virtual bool Ask(const std::string& question) = 0;
  // A question with these answers as its buttons, the first the default: the answer's index, or
  // nothing when the box was closed (Escape, the close box).
  virtual std::optional<std::size_t> Choose(const std::string& question,
                                            const std::vector<std::string>& answers) = 0;
  // A list to pick one line from, under a headline, the first selected: the line's index, or
  // nothing when cancelled.
  virtual std::optional<std::size_t> PickFromList(const std::string& headline,
                                                  const std::vector<std::string>& lines) = 0;

  // The folder picker, starting at `start`: the chosen folder without a trailing separator, or
  // nothing when it was cancelled. It may throw; the model takes care of that.
  virtual std::optional<std::string> PickFolder(const std::string& start,
                                                const std::string& headline) = 0;
  // The save dialog: the chosen file, or nothing when it was cancelled.
  virtual std::optional<std::string> PickSaveFile(const SaveFileRequest& request) = 0;

  // The folder in the desktop's file manager, with `file` in it selected where the system can
  // (empty: none); false when the folder could not be opened. The about box, modal; the window
  // closed (the view asks the model before a close the user makes, not before this one).
  virtual bool OpenFolder(const std::string& folder, const std::string& file) = 0;
  virtual void ShowAbout() = 0;
  // The loss report's dialog, modal: the line above it, the report (read-only, scrolled, in a
  // fixed-width font), Open Folder (WindowModel::OpenLossReportFolder; the view's warnings then
  // belong to the dialog) and Close.
  virtual void ShowLossReport(const std::string& intro, const std::string& report) = 0;
  virtual void Close() = 0;
};

}  // namespace qb::window

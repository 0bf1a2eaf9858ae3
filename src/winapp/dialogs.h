// Everything the Windows main window asks of the user or the desktop outside its own controls:
// message boxes, a yes-or-no question, a question with named answers, a list to pick from, the
// folder picker, the save dialog, the about box, the loss report's dialog, the file manager and
// the browser. The window reaches them only through this interface, so tests answer in the
// user's place. Texts and paths are UTF-8.
#pragma once
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/version.h"
#include "winapp/loss_report_box.h"
#include "window/window_view.h"

namespace qb::winapp {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A box with the warning icon and OK; a plain box with OK; an error that no handler took; a
  // question with Yes and No, No the default (true: Yes). Each returns when the box is closed.
  virtual void Warning(HWND owner, const std::string& text) = 0;
  virtual void Message(HWND owner, const std::string& text) = 0;
  virtual void Error(HWND owner, const std::string& text) = 0;
  virtual bool Question(HWND owner, const std::string& text) = 0;
  // A question with a button per answer, the first the default and the last Escape's: the index
  // of the button pressed, or nothing when the box was closed otherwise.
  virtual std::optional<std::size_t> Choice(HWND owner, const std::string& text,
                                            const std::vector<std::string>& answers) = 0;
  // A list of lines under a headline, the first selected, with OK and Cancel: the line picked
  // (OK or a double click), or nothing when cancelled.
  virtual std::optional<std::size_t> PickFromList(HWND owner, const std::string& headline,
                                                  const std::vector<std::string>& lines) = 0;

  // The folder picker, starting at `start`: the chosen folder without a trailing separator (a
  // drive root keeps its one), or nothing when cancelled. Throws when the picker cannot be shown.
  virtual std::optional<std::string> SelectFolder(HWND owner, const std::string& start) = 0;
  // The save dialog: the chosen file, or nothing when cancelled.
  virtual std::optional<std::string> SaveFile(HWND owner,
                                              const window::SaveFileRequest& request) = 0;

  // The about box, modal; What was lost's dialog, modal.
  virtual void About(HWND owner, const platform::FileVersion& version) = 0;
  virtual void LossReport(HWND owner, const LossReportBoxSettings& settings) = 0;

  // The folder in the file manager with `file` selected (empty: none); false when it could not be
  // opened. The address in the browser.
  virtual bool OpenFolder(HWND owner, const std::string& folder, const std::string& file) = 0;
  virtual void OpenUrl(HWND owner, const std::string& address) = 0;
};

// The real thing: the system's message boxes, its modern folder picker and save dialog, and the
// shell's "open". COM must be initialized on the window's thread (apartment threaded).
class SystemDialogs final : public Dialogs {
 public:
  void Warning(HWND owner, const std::string& text) override;
  void Message(HWND owner, const std::string& text) override;
  void Error(HWND owner, const std::string& text) override;
  bool Question(HWND owner, const std::string& text) override;
  std::optional<std::size_t> Choice(HWND owner, const std::string& text,
                                    const std::vector<std::string>& answers) override;
  std::optional<std::size_t> PickFromList(HWND owner, const std::string& headline,
                                          const std::vector<std::string>& lines) override;
  std::optional<std::string> SelectFolder(HWND owner, const std::string& start) override;
  std::optional<std::string> SaveFile(HWND owner, const window::SaveFileRequest& request) override;
  void About(HWND owner, const platform::FileVersion& version) override;
  void LossReport(HWND owner, const LossReportBoxSettings& settings) override;
  bool OpenFolder(HWND owner, const std::string& folder, const std::string& file) override;
  void OpenUrl(HWND owner, const std::string& address) override;
};

}  // namespace qb::winapp

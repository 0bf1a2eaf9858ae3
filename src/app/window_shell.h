// The window's side of a conversion run: the operations the run asks of the window, over its
// controls. It keeps the window responsive while the store is read.
#pragma once
#include <QElapsedTimer>

#include "run/run_shell.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QString;
class QWidget;

namespace qb::gui {

class UserDialogs;

struct ShellControls {
  QWidget* window = nullptr;
  QPlainTextEdit* log = nullptr;
  QProgressBar* progress = nullptr;
  QPushButton* done = nullptr;
  QPushButton* openExportDir = nullptr;
};

// The progress log of a log box: one text line per block of its document.
void AppendLogLine(QPlainTextEdit& log, const QString& line);
void ReplaceLastLogLine(QPlainTextEdit& log, const QString& line);

class WindowShell final : public RunShell {
 public:
  // Pending events are let through at most this often while the store is read.
  static constexpr int kBreathMs = 100;

  WindowShell(ShellControls controls, UserDialogs& dialogs);

  // Called as a run starts: the first line or clip of the run lets pending events through, so a
  // click made before it takes effect at once.
  void BeginRun();

  void ShowWarning(const std::string& text) override;
  void AppendLine(const std::string& line) override;
  void ReplaceLastLine(const std::string& line) override;
  void SetProgress(int position) override;
  int Progress() const override;
  void RepaintProgress() override;
  void ProcessPendingEvents() override;
  void EnableDone() override;
  void ShowOpenExportDir() override;
  void WalkProgress(const WalkStats& stats) override;

 private:
  // Lets pending input and painting through when kBreathMs have passed since the last time.
  void Breathe();

  ShellControls c_;
  UserDialogs& dialogs_;
  QElapsedTimer sinceEvents_;
};

}  // namespace qb::gui

/*
 * Carries a run's calls to the window's controls and, between log lines and clips, lets Qt handle
 * pending events. The log and walk calls all end in Breathe, which uses one timer to limit how
 * often that happens. The control pointers are used without a null check, and they and the dialogs
 * must outlive the shell.
 */
#include "app/window_shell.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "app/user_dialogs.h"

namespace qb::gui {

void AppendLogLine(QPlainTextEdit& log, const QString& line) {
  log.appendPlainText(line);
  // Appending scrolls only a log already at its bottom, so the cursor is moved to show the new
  // line even after the user scrolled up.
  log.moveCursor(QTextCursor::End);
  log.ensureCursorVisible();
}

void ReplaceLastLogLine(QPlainTextEdit& log, const QString& line) {
  // The selection stops before the block's end, so inserting replaces the text and adds no line;
  // in an empty log it fills the one empty block.
  QTextCursor cursor(log.document()->lastBlock());
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(line);
}

WindowShell::WindowShell(ShellControls controls, UserDialogs& dialogs) : c_(controls), dialogs_(dialogs) {}

void WindowShell::BeginRun() { sinceEvents_.invalidate(); }

void WindowShell::ShowWarning(const std::string& text) {
  dialogs_.Warning(c_.window, QString::fromStdString(text));
}

void WindowShell::AppendLine(const std::string& line) {
  AppendLogLine(*c_.log, QString::fromStdString(line));
  Breathe();
}

void WindowShell::ReplaceLastLine(const std::string& line) {
  ReplaceLastLogLine(*c_.log, QString::fromStdString(line));
  Breathe();
}

// QProgressBar ignores a value outside its range, so 150 becomes 100 here.
void WindowShell::SetProgress(int position) { c_.progress->setValue(std::clamp(position, 0, 100)); }

int WindowShell::Progress() const { return c_.progress->value(); }

void WindowShell::RepaintProgress() { c_.progress->repaint(); }

void WindowShell::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Restarted after the events, so time spent in their handlers does not count towards the next
  // interval.
  sinceEvents_.start();
}

void WindowShell::EnableDone() { c_.done->setEnabled(true); }

void WindowShell::ShowOpenExportDir() { c_.openExportDir->setVisible(true); }

void WindowShell::WalkProgress(const WalkStats& stats) {
  (void)stats;
  Breathe();
}

void WindowShell::Breathe() {
  if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kBreathMs) return;
  ProcessPendingEvents();
}

}  // namespace qb::gui

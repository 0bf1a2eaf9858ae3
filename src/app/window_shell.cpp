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
  log.moveCursor(QTextCursor::End);
  log.ensureCursorVisible();
}

void ReplaceLastLogLine(QPlainTextEdit& log, const QString& line) {
  QTextCursor cursor(log.document()->lastBlock());
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(line);
}

TWindowShell::TWindowShell(ShellControls controls, IUserDialogs& dialogs) : c_(controls), dialogs_(dialogs) {}

void TWindowShell::BeginRun() { sinceEvents_.invalidate(); }

void TWindowShell::ShowWarning(const std::string& text) {
  dialogs_.Warning(c_.window, QString::fromStdString(text));
}

void TWindowShell::AppendLine(const std::string& line) {
  AppendLogLine(*c_.log, QString::fromStdString(line));
  Breathe();
}

void TWindowShell::ReplaceLastLine(const std::string& line) {
  ReplaceLastLogLine(*c_.log, QString::fromStdString(line));
  Breathe();
}

void TWindowShell::SetProgress(int position) { c_.progress->setValue(std::clamp(position, 0, 100)); }

int TWindowShell::Progress() const { return c_.progress->value(); }

void TWindowShell::RepaintProgress() { c_.progress->repaint(); }

void TWindowShell::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  sinceEvents_.start();
}

void TWindowShell::EnableDone() { c_.done->setEnabled(true); }

void TWindowShell::ShowOpenExportDir() { c_.openExportDir->setVisible(true); }

void TWindowShell::WalkProgress(const WalkStats& stats) {
  (void)stats;
  Breathe();
}

void TWindowShell::Breathe() {
  if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kBreathMs) return;
  ProcessPendingEvents();
}

}  // namespace qb::gui

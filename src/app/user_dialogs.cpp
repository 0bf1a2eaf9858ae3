/*
 * Shows modal Qt boxes and dialogs and turns the user's answer into a plain result: a bool, a path
 * or nothing. A call that shows a dialog returns only after it closes. Folder picking is handed to
 * PickFolder, while folders and addresses go to the desktop's own handlers. No state is kept
 * between calls.
 */
#include "app/user_dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "app/folder_picker.h"
#include "window/window_texts.h"

namespace qb::gui {

void QtUserDialogs::Warning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("Warning"), text, QMessageBox::Ok);
}

void QtUserDialogs::Message(QWidget* parent, const QString& text) {
  // Built as an object because the static helpers behind Warning and Error bring an icon of their
  // own.
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(window::kApplicationTitle), text,
                  QMessageBox::Ok, parent);
  box.exec();
}

void QtUserDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Error"), text, QMessageBox::Ok);
}

bool QtUserDialogs::Question(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QString::fromUtf8(window::kApplicationTitle), text,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

bool QtUserDialogs::SelectFolder(QWidget* parent, QString& folder, const QString& headline,
                                 bool newStyle) {
  return PickFolder(parent, folder, headline, newStyle);
}

std::optional<QString> QtUserDialogs::SaveFile(QWidget* parent, const SaveFileRequest& request) {
  QFileDialog dialog(parent, request.title, request.initialFolder, request.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // Hidden is added to the current filter; set alone, it would drop the kinds of entry already
  // listed.
  dialog.setFilter(dialog.filter() | QDir::Hidden);  // hidden files are listed too
  // False keeps the question asked before an existing file is chosen for replacement.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  // Qt returns forward slashes: on Windows C:/Out/a.xml becomes C:\Out\a.xml, elsewhere the path
  // is unchanged.
  return QDir::toNativeSeparators(files.first());
}

void QtUserDialogs::ShowModal(QDialog& dialog) { dialog.exec(); }

// False where no opener of the desktop is found (on Linux, no xdg-open).
bool QtUserDialogs::OpenFolder(const QString& folder) {
  // fromLocalFile keeps a '#' or '%' in a folder name as part of the path, where parsing the text
  // as an address would not.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void QtUserDialogs::OpenUrl(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

}  // namespace qb::gui

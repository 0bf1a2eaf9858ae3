/*
 * Asks the user for a directory by running an outer dialog with a file dialog embedded in it. The
 * inner dialog's accepted and rejected signals end the outer one, whose result decides whether the
 * selection is read. On cancel or an empty selection, the caller's folder stays as it was.
 */
#include "app/folder_picker.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "window/window_texts.h"

namespace qb::gui {

bool PickFolder(QWidget* parent, QString& folder, const QString& headline, bool newStyle) {
  QDialog picker(parent);
  picker.setObjectName(QStringLiteral("FolderPicker"));
  picker.setWindowTitle(QString::fromUtf8(window::kFolderPickerTitle));

  auto* head = new QLabel(headline, &picker);
  head->setObjectName(QStringLiteral("lblHeadline"));
  head->setWordWrap(true);

  // Qt's own folder dialog, held inside the picker as a widget so the headline can stand above it.
  auto* files = new QFileDialog(&picker);
  // A file dialog is a window of its own by default; as a plain widget it takes its place in the
  // layout.
  files->setWindowFlags(Qt::Widget);
  files->setObjectName(QStringLiteral("FolderDialog"));
  files->setOption(QFileDialog::DontUseNativeDialog);
  files->setFileMode(QFileDialog::Directory);
  files->setOption(QFileDialog::ShowDirsOnly);
  files->setFilter(files->filter() | QDir::Hidden);  // a dot folder (a Wine prefix) can be reached
  files->setOption(QFileDialog::ReadOnly, !newStyle);  // read-only: no "new folder" button
  QString start = folder;
  // The size test keeps a lone root: "/" stays, while "/data//" becomes "/data".
  while (start.size() > 1 &&
         (start.endsWith(QLatin1Char('/')) || start.endsWith(QLatin1Char('\\')))) {
    start.chop(1);
  }
  if (!start.isEmpty() && QDir(start).exists()) {
    files->setDirectory(start);
  } else {
    files->setDirectory(QDir::homePath());
  }

  auto* layout = new QVBoxLayout(&picker);
  layout->addWidget(head);
  layout->addWidget(files, 1);
  QObject::connect(files, &QFileDialog::accepted, &picker, &QDialog::accept);
  QObject::connect(files, &QFileDialog::rejected, &picker, &QDialog::reject);
  files->show();
  if (newStyle) {
    picker.resize(560, 420);
  } else {
    // Holds the picker at the layout's size hint, so this branch needs no resize.
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }

  if (picker.exec() != QDialog::Accepted) return false;
  const QStringList chosen = files->selectedFiles();
  if (chosen.isEmpty()) return false;
  QString result = chosen.first();
  while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) result.chop(1);
  folder = QDir::toNativeSeparators(result);
  return true;
}

}  // namespace qb::gui

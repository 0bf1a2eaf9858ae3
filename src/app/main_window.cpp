/*
 * Carries calls both ways between Qt and the window model. Clicks, typed text, drops and close
 * requests go to model_, which answers through the overridden view methods; these change the
 * controls or open dialogs through services_.dialogs. Work finished on other threads comes back as
 * a queued call to tasks_.RunFinished(), so it runs on the window's thread. Texts cross the border
 * as UTF-8 and paths in the file name encoding, and the two conversions must not be swapped.
 */
#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QWindow>

#include "app/choice_dialogs.h"
#include "app/elided_label.h"
#include "app/loss_report_dialog.h"
#include "app/user_dialogs.h"
#include "window/placement.h"
#include "window/window_texts.h"

namespace qb::gui {

// Uses QFile's file name encoding, the same one PathString uses for the way back, so a path shown
// in a box and read from it again still names the same file.
QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathString(const QString& text) { return QFile::encodeName(text).toStdString(); }

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// One line shows the end of a long path; the tip gives all of it.
void ShowPath(QLineEdit& box, const std::string& path) {
  box.setText(PathText(path));
  box.setToolTip(box.text());
}

// The local files and folders of a drag.
std::vector<std::string> DraggedPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr) return paths;
  for (const QUrl& url : data->urls()) {
    // Addresses that are not local are left out: a folder dragged together with a web link gives
    // one path, and a link alone gives an empty list.
    if (url.isLocalFile()) paths.push_back(PathString(url.toLocalFile()));
  }
  return paths;
}

}  // namespace

MainWindow::MainWindow(WindowServices& services)
    : services_(services),
      // From the tasks' threads: a queued call, run by this window's event loop; one still queued
      // when the window goes is dropped with it.
      tasks_([this] {
        QMetaObject::invokeMethod(
            this, [this] { tasks_.RunFinished(); }, Qt::QueuedConnection);
      }),
      model_(*this, services.model, &tasks_) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromUtf8(window::kWindowCaption));
  setWindowIcon(QIcon(QStringLiteral(":/qb5to7/qb5to7.png")));
  setAcceptDrops(true);
  // The order matters: the control pointers are null until BuildControls, ConnectControls connects
  // to those controls, and the model's start-up steps call view methods that dereference them.
  BuildControls();
  resize(window::kDesignWidth, window::kDesignHeight);
  ConnectControls();
  model_.StartUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::ConnectControls() {
  connect(browseDataDirButton_, &QPushButton::clicked, this,
          [this] { model_.BrowseDataDirectory(); });
  connect(findStoresButton_, &QPushButton::clicked, this, [this] { model_.FindStores(); });
  connect(browseExportButton_, &QPushButton::clicked, this, [this] { model_.BrowseExportFile(); });
  connect(goButton_, &QPushButton::clicked, this, [this] { model_.Go(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { model_.Cancel(); });
  connect(doneButton_, &QPushButton::clicked, this, [this] { model_.Done(); });
  connect(aboutButton_, &QPushButton::clicked, this, [this] { model_.ShowAbout(); });
  connect(openExportDirButton_, &QPushButton::clicked, this,
          [this] { model_.OpenExportDirectory(); });
  // The user's ticks only: the box set by the model says nothing back.
  connect(checkExportBox_, &QCheckBox::clicked, this,
          [this](bool on) { model_.SetCheckExport(on); });
  connect(whatWasLostButton_, &QPushButton::clicked, this, [this] { model_.ShowLossReport(); });
  // textEdited comes from the user's typing and not from setText, so a path the model shows
  // through ShowPath is not sent back to it as an edit.
  connect(dataDirBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
    dataDirBox_->setToolTip(text);
    model_.EditDataDirectory(PathString(text));
  });
}

// The switch has no default, so a compiler that checks enum switches can point out a new button
// that has no case here.
QPushButton* MainWindow::ButtonOf(window::Button button) const {
  switch (button) {
    case window::Button::BrowseDataDir:
      return browseDataDirButton_;
    case window::Button::FindStores:
      return findStoresButton_;
    case window::Button::BrowseExport:
      return browseExportButton_;
    case window::Button::Go:
      return goButton_;
    case window::Button::Cancel:
      return cancelButton_;
    case window::Button::Done:
      return doneButton_;
    case window::Button::OpenExportDir:
      return openExportDirButton_;
    case window::Button::About:
      return aboutButton_;
    case window::Button::WhatWasLost:
      return whatWasLostButton_;
  }
  return goButton_;
}

void MainWindow::ShowDataDirectory(const std::string& path) { ShowPath(*dataDirBox_, path); }

void MainWindow::ShowExportFile(const std::string& path) { ShowPath(*exportFileBox_, path); }

void MainWindow::ShowStoreNote(const std::string& text) { storeNote_->SetWholeText(Text(text)); }

void MainWindow::SetLog(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Text(line);
  // Newlines go between the lines and not after the last, so the last block is the last line, as
  // ReplaceLastLogLine expects.
  logBox_->setPlainText(text.join(QLatin1Char('\n')));
}

void MainWindow::AppendLogLine(const std::string& line) {
  logBox_->appendPlainText(Text(line));
  // The cursor goes to the end so that the newest line is in view, even if the user had scrolled
  // up.
  logBox_->moveCursor(QTextCursor::End);
  logBox_->ensureCursorVisible();
}

// Selects the text of the last block without its line break and types over it, so the number of
// lines stays the same: "A", "B 10%" given "B 20%" becomes "A", "B 20%". In an empty log the one
// empty block is filled.
void MainWindow::ReplaceLastLogLine(const std::string& line) {
  QTextCursor cursor(logBox_->document()->lastBlock());
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(Text(line));
}

void MainWindow::SetProgress(int position) { progressBar_->setValue(position); }

int MainWindow::Progress() const { return progressBar_->value(); }

// repaint() draws at once, where update() would wait for the event loop to come round.
void MainWindow::RepaintProgress() { progressBar_->repaint(); }

// User input is handled too, so a click or a close request can call into the model before this
// returns. A caller must expect its state to have changed.
void MainWindow::ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void MainWindow::EnableButton(window::Button button, bool enabled) {
  QPushButton* b = ButtonOf(button);
  if (button == window::Button::Go) {
    // Noted before disabling, because Qt takes the focus away from a button that is disabled.
    if (!enabled) goHadFocus_ = b->hasFocus();
    b->setEnabled(enabled);
    // Comes after setEnabled, since a disabled button does not accept the focus.
    if (enabled && goHadFocus_ && isVisible()) b->setFocus();
    if (enabled) goHadFocus_ = false;
    return;
  }
  b->setEnabled(enabled);
}

void MainWindow::ShowButton(window::Button button, bool visible) {
  ButtonOf(button)->setVisible(visible);
}

void MainWindow::ShowCheckExport(bool checked) { checkExportBox_->setChecked(checked); }

QWidget* MainWindow::MessageParent() { return openDialog_ != nullptr ? openDialog_ : this; }

void MainWindow::Warn(const std::string& text) {
  services_.dialogs.Warning(MessageParent(), Text(text));
}

void MainWindow::Inform(const std::string& text) {
  services_.dialogs.Message(MessageParent(), Text(text));
}

void MainWindow::ShowError(const std::string& text) {
  services_.dialogs.Error(MessageParent(), Text(text));
}

bool MainWindow::Ask(const std::string& question) {
  return services_.dialogs.Question(this, Text(question));
}

std::optional<std::size_t> MainWindow::Choose(const std::string& question,
                                              const std::vector<std::string>& answers) {
  QStringList buttons;
  for (const std::string& a : answers) buttons << Text(a);
  return AskChoice(this, services_.dialogs, Text(question), buttons);
}

std::optional<std::size_t> MainWindow::PickFromList(const std::string& headline,
                                                    const std::vector<std::string>& lines) {
  QStringList items;
  for (const std::string& line : lines) items << Text(line);
  PickListDialog dialog(this, Text(headline), items);
  services_.dialogs.ShowModal(dialog);
  return dialog.Picked();
}

std::optional<std::string> MainWindow::PickFolder(const std::string& start,
                                                  const std::string& headline) {
  // Holds the start folder on the way in and the chosen one on the way out.
  QString folder = PathText(start);
  if (!services_.dialogs.SelectFolder(this, folder, Text(headline), true)) return std::nullopt;
  return PathString(folder);
}

std::optional<std::string> MainWindow::PickSaveFile(const window::SaveFileRequest& request) {
  // Title, suffix and filter are UTF-8 texts, while the folder and file name are paths, hence the
  // two conversions.
  const SaveFileRequest asked{Text(request.title), Text(request.defaultSuffix),
                              Text(request.filter), PathText(request.initialFolder),
                              PathText(request.fileName)};
  const std::optional<QString> chosen = services_.dialogs.SaveFile(this, asked);
  if (!chosen) return std::nullopt;
  return PathString(*chosen);
}

// The desktop's services have no way to select a file: the folder only.
bool MainWindow::OpenFolder(const std::string& folder, const std::string& file) {
  (void)file;
  return services_.dialogs.OpenFolder(PathText(folder));
}

void MainWindow::ShowAbout() {
  AboutBox box(this, services_.version, services_.dialogs);
  services_.dialogs.ShowModal(box);
}

void MainWindow::ShowLossReport(const std::string& intro, const std::string& report) {
  LossReportDialog dialog(this, intro, report, [this] { model_.OpenLossReportFolder(); });
  // Set before the modal loop, because the Open Folder callback runs inside it and its warnings
  // look up their parent through MessageParent.
  openDialog_ = &dialog;
  services_.dialogs.ShowModal(dialog);
  // The dialog is a local object, so the pointer must be cleared before it is destroyed, or later
  // messages would get a dead parent.
  openDialog_ = nullptr;
}

// close() sends a close event, so the model is asked CloseRequested() even when it closes the
// window itself.
void MainWindow::Close() { close(); }

void MainWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    // With the focus on Browse, Enter presses Browse. With it in a path box the cast gives null
    // and Go is pressed, as it is when the focused button is disabled.
    case Qt::Key_Enter: {
      // Enter presses the button that has the focus, else the default button Go.
      auto* focused = qobject_cast<QPushButton*>(focusWidget());
      (focused != nullptr && focused->isEnabled() ? focused : goButton_)->click();
      event->accept();
      return;
    }
    case Qt::Key_Escape:
      // click() does nothing on a disabled button, so Escape has no effect while Cancel is
      // disabled. The same holds for Enter and Go.
      cancelButton_->click();
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  // A show event comes again when a hidden window is shown, and the flag keeps the place and size
  // the user has given it since.
  if (!placed_) {
    // Centred in the screen's available area, never larger than it; the design size is the outer
    // one, so the frame comes off where the system already knows it.
    placed_ = true;
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (s != nullptr) {
      const QRect a = s->availableGeometry();
      // Without a native window yet the margins count as zero.
      const QMargins m = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
      const window::Rect outer = window::PlaceWindow({a.x(), a.y(), a.width(), a.height()});
      const window::Rect client =
          window::ClientArea(outer, {m.left(), m.top(), m.right(), m.bottom()});
      // Where the least size comes out below what the layout asks for, an explicit minimum
      // replaces the layout's own. It must be set before the resize, which could not go below the
      // old minimum.
      const QSize need = minimumSizeHint();
      const window::Size least = window::MinimumWithin({need.width(), need.height()}, client);
      if (least.width < need.width() || least.height < need.height())
        setMinimumSize(least.width, least.height);
      // resize() sets the size without the frame and move() places the corner with it, so one
      // takes the client size and the other the outer position.
      resize(client.width, client.height);
      move(outer.x, outer.y);
    }
  }
  QWidget::showEvent(event);
}

// A font or style changed while open: the controls are sized for it again.
void MainWindow::changeEvent(QEvent* event) {
  // An event that arrives before the controls are built changes nothing, since FitControls returns
  // while the panel is null.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitControls();
  QWidget::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open when the model refuses.
  if (!model_.CloseRequested()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt sends no drop to a widget that did not accept the drag as it entered.
  if (model_.AcceptsDrop(DraggedPaths(event->mimeData()))) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = DraggedPaths(event->mimeData());
  // Asked again, because the model's state may have changed since the drag entered the window.
  if (!model_.AcceptsDrop(paths)) return;
  model_.Drop(paths);
  event->acceptProposedAction();
}

}  // namespace qb::gui

#include "app/main_window.h"

#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "app/user_dialogs.h"
#include "app/window_texts.h"
#include "log/import_log.h"
#include "log/log_reporter.h"
#include "log/log_sections.h"
#include "platform/fs.h"
#include "run/defaults.h"

namespace qb::gui {

QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathString(const QString& text) { return QFile::encodeName(text).toStdString(); }

MainWindow::MainWindow(WindowServices& services) : services_(services) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  setWindowIcon(QIcon(QStringLiteral(":/qb5to7/qb5to7.png")));
  BuildControls();
  resize(kWindowWidth, kWindowHeight);
  move(kWindowLeft, kWindowTop);
  shell_ = std::make_unique<WindowShell>(ShellControls{this, logBox_, progressBar_, doneButton_, openExportDirButton_},
                                          services_.dialogs);

  connect(browseDataDirButton_, &QPushButton::clicked, this, &MainWindow::BrowseDataDirectory);
  connect(browseExportButton_, &QPushButton::clicked, this, &MainWindow::BrowseExportFile);
  connect(goButton_, &QPushButton::clicked, this, &MainWindow::Go);
  connect(cancelButton_, &QPushButton::clicked, this, &MainWindow::Cancel);
  connect(doneButton_, &QPushButton::clicked, this, &MainWindow::Done);
  connect(aboutButton_, &QPushButton::clicked, this, &MainWindow::ShowAbout);
  connect(openExportDirButton_, &QPushButton::clicked, this, &MainWindow::OpenExportDirectory);

  StartUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::StartUp() {
  shell_->SetProgress(0);
  shell_->RepaintProgress();

  for (const char* name : kStartupFormatNames) services_.formats.Register(name);

  InstallAppLog(std::make_unique<ImportLog>(kLogMask, services_.logFileName, services_.clock,
                                          [this](const std::string& message) {
                                            services_.dialogs.Message(this, QString::fromStdString(message));
                                          }));
  ImportLogReporter startUpLog(
      [this](const std::string& text) { services_.dialogs.Error(this, QString::fromStdString(text)); });
  startUpLog.Report(LogLevel::Session, log_section::kStartUp, "Starting Up ");

  dataDirectory_ = services_.readDataDirectory ? services_.readDataDirectory() : std::string();

  const std::string documents = services_.documentsDir ? services_.documentsDir() : std::string();
  const ExportDefaults defaults = MakeExportDefaults(documents, services_.computerName, services_.clock.Now());
  saveDialog_ = SaveDialogState{defaults.initialFolder, defaults.fileName};
  ShowExportFile();

  if (platform::DirectoryExists(dataDirectory_)) ShowPath(*dataDirBox_, dataDirectory_);
}

void MainWindow::ShowExportFile() { ShowPath(*exportFileBox_, saveDialog_.fileName); }

// One line shows the end of a long path; the tip gives all of it.
void MainWindow::ShowPath(QLineEdit& box, const std::string& path) {
  box.setText(PathText(path));
  box.setToolTip(box.text());
}

void MainWindow::BrowseDataDirectory() {
  try {
    QString folder = PathText(dataDirectory_);
    if (services_.dialogs.SelectFolder(this, folder, QString::fromUtf8(kDataDirHeadline), true)) {
      dataDirectory_ = PathString(folder) + platform::kPathSeparator;
      ShowPath(*dataDirBox_, dataDirectory_);
    }
  } catch (...) {
    // Whatever goes wrong while browsing leaves the data directory as it was, without a message.
  }
}

void MainWindow::BrowseExportFile() {
  const SaveFileRequest request{QString::fromUtf8(kSaveDialogTitle), QString::fromUtf8(kSaveDialogSuffix),
                                QString::fromUtf8(kSaveDialogFilter), PathText(saveDialog_.initialFolder),
                                PathText(saveDialog_.fileName)};
  if (const std::optional<QString> chosen = services_.dialogs.SaveFile(this, request)) {
    saveDialog_.fileName = PathString(*chosen);
  }
  ShowExportFile();
}

void MainWindow::Go() {
  if (running_) return;  // one run at a time: events are handled during a run
  running_ = true;
  const bool goHadFocus = goButton_->hasFocus();
  goButton_->setEnabled(false);
  shell_->BeginRun();
  RunServices run{*shell_, services_.clock, services_.guids, services_.codePage, services_.formats,
                  services_.computerName, 0};
  try {
    RunConversion(run, state_, dataDirectory_, saveDialog_.fileName);
  } catch (const std::exception& e) {
    services_.dialogs.Error(this, QString::fromStdString(e.what()));
  } catch (...) {
    services_.dialogs.Error(this, QStringLiteral("The conversion stopped on an unknown error."));
  }
  running_ = false;
  goButton_->setEnabled(true);
  if (goHadFocus && isVisible()) goButton_->setFocus();
}

void MainWindow::Cancel() {
  state_.cancelled = true;
  close();
}

void MainWindow::Done() { close(); }

void MainWindow::ShowAbout() {
  AboutBox box(this, services_.version, services_.dialogs);
  services_.dialogs.ShowModal(box);
}

void MainWindow::OpenExportDirectory() {
  services_.dialogs.OpenFolder(PathText(platform::FolderOf(saveDialog_.fileName) + platform::kPathSeparator));
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter presses the button that has the focus, else the default button Go.
      auto* focused = qobject_cast<QPushButton*>(focusWidget());
      (focused != nullptr && focused->isEnabled() ? focused : goButton_)->click();
      event->accept();
      return;
    }
    case Qt::Key_Escape:
      cancelButton_->click();
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  if (!sized_) {
    // The size given is the outer one: take the frame off where the system already knows it.
    sized_ = true;
    if (const QWindow* w = windowHandle()) {
      const QMargins m = w->frameMargins();
      resize(kWindowWidth - m.left() - m.right(), kWindowHeight - m.top() - m.bottom());
    }
  }
  QWidget::showEvent(event);
}

}  // namespace qb::gui

// The controls of the main window and their arrangement by the toolkit's layouts. At the default
// size and font they stand where the old window had them; a larger font or scale makes the
// controls whose text needs it larger (FitControls), and when the window is resized, the log box
// takes the room.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

#include "app/elided_label.h"
#include "app/fit_to_text.h"
#include "app/flat_progress_bar.h"
#include "app/main_window.h"
#include "window/window_texts.h"

namespace qb::gui {

namespace {

// The design's sizes, kept with the controls that grow from them.
constexpr const char* kDesignSize = "qb5to7DesignSize";
constexpr const char* kDesignHeight = "qb5to7DesignHeight";

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// One line (Enter goes on to the window). Folders dropped onto it go to the window, which sets
// the data directory from them, instead of their addresses going into the text.
QLineEdit* MakePathBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setProperty(kDesignHeight, 33);
  box->setAcceptDrops(false);
  return box;
}

// A box that only shows its path, on the window's background.
QLineEdit* MakeShownPathBox(QWidget* parent, const char* name) {
  QLineEdit* box = MakePathBox(parent, name);
  box->setReadOnly(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  box->setPalette(palette);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int width,
                        int height) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setProperty(kDesignSize, QSize(width, height));
  button->setAutoDefault(false);  // Enter is the window's: see keyPressEvent
  return button;
}

}  // namespace

void MainWindow::BuildControls() {
  // The path rows: labels at x 8, boxes from x 72, buttons 74 wide; the import path has Browse
  // and Find beside its box, the line under it in the design's gap between the rows.
  auto* paths = new QGridLayout;
  paths->setContentsMargins(8, 8, 13, 0);
  paths->setHorizontalSpacing(4);
  paths->setVerticalSpacing(0);
  paths->setColumnMinimumWidth(0, 60);
  paths->setColumnStretch(1, 1);
  paths->setRowMinimumHeight(1, 15);

  dataDirLabel_ = MakeLabel(this, "lblExport", window::kDataDirLabel);
  dataDirBox_ = MakePathBox(this, "txtQB5Path");
  browseDataDirButton_ = MakeButton(this, "cmdBrowseBackup", window::kBrowseDataDirText, 74, 31);
  exportLabel_ = MakeLabel(this, "Label1", window::kExportFileLabel);
  exportFileBox_ = MakeShownPathBox(this, "txtXMLPath");
  browseExportButton_ = MakeButton(this, "cmdBrowseExport", window::kBrowseExportText, 74, 31);
  logLabel_ = MakeLabel(this, "StaticText1", window::kLogLabel);

  findStoresButton_ = MakeButton(this, "cmdFindStores", window::kFindStoresText, 74, 31);
  // Under the import path box: what its store holds, or what is wrong with it, on one line.
  storeNote_ = new ElidedLabel(this);
  storeNote_->setObjectName(QStringLiteral("lblStoreNote"));

  // Import path: box, Browse and Find; the export box reaches to under Browse.
  paths->addWidget(dataDirLabel_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  paths->addWidget(dataDirBox_, 0, 1);
  paths->addWidget(browseDataDirButton_, 0, 2, Qt::AlignBottom);
  paths->addWidget(findStoresButton_, 0, 3, Qt::AlignBottom);
  paths->addWidget(storeNote_, 1, 1, 1, 3);
  paths->addWidget(exportLabel_, 2, 0, Qt::AlignLeft | Qt::AlignTop);
  paths->addWidget(exportFileBox_, 2, 1, 1, 2);
  paths->addWidget(browseExportButton_, 2, 3, Qt::AlignBottom);
  paths->addWidget(logLabel_, 3, 0, 1, 4, Qt::AlignLeft | Qt::AlignTop);

  logBox_ = new QPlainTextEdit(this);
  logBox_->setObjectName(QStringLiteral("txtLog"));
  logBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  logBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  logBox_->setFocusPolicy(Qt::ClickFocus);  // the Tab key passes it by
  logBox_->setTabChangesFocus(true);
  logBox_->setMinimumHeight(40);
  logBox_->setAcceptDrops(false);  // a folder dropped here goes to the window
  logBox_->viewport()->setAcceptDrops(false);
  auto* logRow = new QVBoxLayout;
  logRow->setContentsMargins(6, 0, 11, 4);
  logRow->addWidget(logBox_);

  // Under the log box: the check option, and What was lost at the right (after a run that lost
  // something); the row as high as a button, 4 above the progress bar.
  checkExportBox_ = new QCheckBox(QString::fromUtf8(window::kCheckExportText), this);
  checkExportBox_->setObjectName(QStringLiteral("chkCheckExport"));
  whatWasLostButton_ = MakeButton(this, "cmdWhatWasLost", window::kWhatWasLostText, 113, 25);
  QSizePolicy keepRoom = whatWasLostButton_->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);  // the log box keeps its height when it appears
  whatWasLostButton_->setSizePolicy(keepRoom);
  auto* optionRow = new QHBoxLayout;
  optionRow->setContentsMargins(8, 0, 11, 4);
  optionRow->addWidget(checkExportBox_);
  optionRow->addStretch(1);
  optionRow->addWidget(whatWasLostButton_);

  progressBar_ = new FlatProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
  progressBar_->setRange(0, 100);
  progressBar_->setValue(15);  // the stored layout's position; start-up sets 0
  progressBar_->setTextVisible(false);
  progressBar_->setFixedHeight(17);

  buttonPanel_ = new QFrame(this);
  buttonPanel_->setObjectName(QStringLiteral("Panel1"));
  buttonPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  buttonPanel_->setLineWidth(1);
  goButton_ = MakeButton(buttonPanel_, "cmdGo", window::kGoText, 81, 25);
  cancelButton_ = MakeButton(buttonPanel_, "cmdCancel", window::kCancelText, 75, 25);
  doneButton_ = MakeButton(buttonPanel_, "cmdOk", window::kDoneText, 75, 25);
  openExportDirButton_ =
      MakeButton(buttonPanel_, "cmdOpenExportDir", window::kOpenExportDirText, 161, 25);
  aboutButton_ = MakeButton(buttonPanel_, "cmdAbout", window::kAboutText, 75, 25);
  goButton_->setDefault(true);
  // Buttons at x 8, 92, 172, 272 of the panel; About near its right edge (inside a 1-pixel bevel).
  auto* buttons = new QHBoxLayout(buttonPanel_);
  buttons->setContentsMargins(7, 7, 8, 7);
  buttons->setSpacing(0);
  buttons->addWidget(goButton_);
  buttons->addSpacing(3);
  buttons->addWidget(cancelButton_);
  buttons->addSpacing(5);
  buttons->addWidget(doneButton_);
  buttons->addSpacing(25);
  buttons->addWidget(openExportDirButton_);
  buttons->addStretch(1);
  buttons->addWidget(aboutButton_);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addLayout(paths);
  root->addLayout(logRow, 1);
  root->addLayout(optionRow);
  root->addWidget(progressBar_);
  root->addWidget(buttonPanel_);

  SetTabOrder();
  FitControls();
}

void MainWindow::FitControls() {
  if (buttonPanel_ == nullptr) return;  // not built yet
  for (QPushButton* b : findChildren<QPushButton*>()) {
    const QVariant design = b->property(kDesignSize);
    if (design.isValid()) FitToText(*b, design.toSize());
  }
  for (QLineEdit* box : {dataDirBox_, exportFileBox_}) {
    FitToText(*box, box->property(kDesignHeight).toInt());
  }
  logLabel_->setFixedHeight(std::max(15, logLabel_->sizeHint().height()));  // the log box at y 104
  // The panel's bevel and margins around the tallest button: 41 at the design's 25.
  buttonPanel_->setFixedHeight(std::max(41, goButton_->height() + 16));
}

void MainWindow::SetTabOrder() {
  QWidget* order[] = {
      dataDirBox_,         browseDataDirButton_, findStoresButton_,    exportFileBox_,
      browseExportButton_, checkExportBox_,      whatWasLostButton_,   goButton_,
      cancelButton_,       doneButton_,          openExportDirButton_, aboutButton_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    QWidget::setTabOrder(order[i], order[i + 1]);
  for (QWidget* w : {static_cast<QWidget*>(dataDirLabel_), static_cast<QWidget*>(exportLabel_),
                     static_cast<QWidget*>(logLabel_), static_cast<QWidget*>(storeNote_),
                     static_cast<QWidget*>(progressBar_), static_cast<QWidget*>(buttonPanel_)}) {
    w->setFocusPolicy(Qt::NoFocus);
  }
}

}  // namespace qb::gui

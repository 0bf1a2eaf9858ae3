// The controls of the main window and their arrangement. At the default size they stand where the
// old window had them; when the window is resized, the log box takes the room.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/main_window.h"
#include "app/window_texts.h"

namespace qb::gui {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Read-only, one line (Enter goes on to the window), on the window's background.
QLineEdit* MakePathBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  box->setFixedHeight(33);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  box->setPalette(palette);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int width, int height) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(width, height);
  button->setAutoDefault(false);  // Enter is the window's: see keyPressEvent
  return button;
}

QString HelpText() {
  QStringList lines;
  for (const char* line : kHelpLines) lines << QString::fromUtf8(line);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TfrmMain::BuildControls() {
  // The path rows: labels at x 8, boxes from x 72 (521 wide at the default size), buttons 74 wide.
  auto* paths = new QGridLayout;
  paths->setContentsMargins(8, 8, 13, 0);
  paths->setHorizontalSpacing(4);
  paths->setVerticalSpacing(0);
  paths->setColumnMinimumWidth(0, 60);
  paths->setColumnStretch(1, 1);
  paths->setRowMinimumHeight(1, 15);

  lblExport = MakeLabel(this, "lblExport", "Import Path:");
  txtQB5Path = MakePathBox(this, "txtQB5Path");
  cmdBrowseBackup = MakeButton(this, "cmdBrowseBackup", "&Browse ...", 74, 31);
  Label1 = MakeLabel(this, "Label1", "Export File:");
  txtXMLPath = MakePathBox(this, "txtXMLPath");
  cmdBrowseExport = MakeButton(this, "cmdBrowseExport", "&Browse ...", 74, 31);
  StaticText1 = MakeLabel(this, "StaticText1", "Log:");
  StaticText1->setFixedHeight(std::max(15, StaticText1->sizeHint().height()));  // the log box at y 104

  paths->addWidget(lblExport, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  paths->addWidget(txtQB5Path, 0, 1);
  paths->addWidget(cmdBrowseBackup, 0, 2, Qt::AlignBottom);
  paths->addWidget(Label1, 2, 0, Qt::AlignLeft | Qt::AlignTop);
  paths->addWidget(txtXMLPath, 2, 1);
  paths->addWidget(cmdBrowseExport, 2, 2, Qt::AlignBottom);
  paths->addWidget(StaticText1, 3, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);

  txtLog = new QPlainTextEdit(this);
  txtLog->setObjectName(QStringLiteral("txtLog"));
  txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  txtLog->setFocusPolicy(Qt::ClickFocus);  // the Tab key passes it by
  txtLog->setTabChangesFocus(true);
  txtLog->setMinimumHeight(40);
  txtLog->setPlainText(HelpText());
  auto* logRow = new QVBoxLayout;
  logRow->setContentsMargins(6, 0, 11, 15);
  logRow->addWidget(txtLog);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(15);  // the stored layout's position; start-up sets 0
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setFixedHeight(17);
  ProgressBar1->setStyleSheet(QStringLiteral(
      "QProgressBar { border: 1px solid #808080; border-radius: 0px; background: #ffffff; }"
      "QProgressBar::chunk { background: rgb(0, 155, 255); }"));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setFixedHeight(41);
  cmdGo = MakeButton(Panel1, "cmdGo", "&Go", 81, 25);
  cmdCancel = MakeButton(Panel1, "cmdCancel", "&Cancel", 75, 25);
  cmdOk = MakeButton(Panel1, "cmdOk", "&Done", 75, 25);
  cmdOpenExportDir = MakeButton(Panel1, "cmdOpenExportDir", "Open Export Directory", 161, 25);
  cmdAbout = MakeButton(Panel1, "cmdAbout", "&About", 75, 25);
  cmdGo->setDefault(true);
  cmdOk->setEnabled(false);
  cmdOpenExportDir->setVisible(false);
  // Buttons at x 8, 92, 172, 272 of the panel; About near its right edge (inside a 1-pixel bevel).
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(7, 7, 8, 7);
  buttons->setSpacing(0);
  buttons->addWidget(cmdGo);
  buttons->addSpacing(3);
  buttons->addWidget(cmdCancel);
  buttons->addSpacing(5);
  buttons->addWidget(cmdOk);
  buttons->addSpacing(25);
  buttons->addWidget(cmdOpenExportDir);
  buttons->addStretch(1);
  buttons->addWidget(cmdAbout);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addLayout(paths);
  root->addLayout(logRow, 1);
  root->addWidget(ProgressBar1);
  root->addWidget(Panel1);

  SetTabOrder();
}

void TfrmMain::SetTabOrder() {
  QWidget* order[] = {txtQB5Path, cmdBrowseBackup, txtXMLPath, cmdBrowseExport, cmdGo,
                      cmdCancel,  cmdOk,           cmdOpenExportDir, cmdAbout};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
  for (QWidget* w : {static_cast<QWidget*>(lblExport), static_cast<QWidget*>(Label1),
                     static_cast<QWidget*>(StaticText1), static_cast<QWidget*>(ProgressBar1),
                     static_cast<QWidget*>(Panel1)}) {
    w->setFocusPolicy(Qt::NoFocus);
  }
}

}  // namespace qb::gui

/*
 * Builds a modal dialog with an intro line over a read-only report, one button for the folder and
 * one to close. The constructor does all the work; the widgets belong to the dialog through their
 * parents, and the caller runs it and supplies the folder action.
 */
#include "app/loss_report_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "window/window_texts.h"

namespace qb::gui {

LossReportDialog::LossReportDialog(QWidget* parent, const std::string& intro,
                                   const std::string& report, std::function<void()> openFolder)
    : QDialog(parent) {
  setObjectName(QStringLiteral("LossReportDialog"));
  setWindowTitle(QString::fromUtf8(window::kLossReportTitle));
  setModal(true);

  auto* introLabel = new QLabel(QString::fromStdString(intro), this);
  introLabel->setObjectName(QStringLiteral("lblLossIntro"));
  introLabel->setWordWrap(true);
  // By default a label guesses the format, and an intro with angle brackets could be taken for
  // rich text.
  introLabel->setTextFormat(Qt::PlainText);

  // Each entry on its line, whole: a long one scrolls sideways.
  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QStringLiteral("txtLossReport"));
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text->setPlainText(QString::fromStdString(report));
  text->setMinimumSize(560, 240);

  auto* open = new QPushButton(QString::fromUtf8(window::kOpenReportFolderText), this);
  open->setObjectName(QStringLiteral("cmdOpenReportFolder"));
  // An auto-default button would take Enter over from Close whenever it has the focus.
  open->setAutoDefault(false);
  auto* close = new QPushButton(QString::fromUtf8(window::kCloseReportText), this);
  close->setObjectName(QStringLiteral("cmdCloseReport"));
  close->setDefault(true);
  // Called without a check, so the caller must pass a callback that is not empty. The dialog stays
  // open after it.
  connect(open, &QPushButton::clicked, this, [folder = std::move(openFolder)] { folder(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* root = new QVBoxLayout(this);
  root->addWidget(introLabel);
  root->addWidget(text, 1);
  root->addLayout(buttons);
  close->setFocus();
}

}  // namespace qb::gui

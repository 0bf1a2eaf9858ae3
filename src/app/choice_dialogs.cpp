/*
 * Asks the user to choose, either by a button per answer or from a list of lines, and gives the
 * choice back as an index into the strings the caller passed. AskChoice runs its box to the end
 * and returns the index, while PickListDialog is shown by its caller, who then asks Picked.
 */
#include "app/choice_dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "app/user_dialogs.h"
#include "window/window_texts.h"

namespace qb::gui {

std::optional<std::size_t> AskChoice(QWidget* parent, UserDialogs& dialogs, const QString& question,
                                     const QStringList& answers) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(window::kApplicationTitle), question,
                  QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("choiceBox"));
  std::vector<QAbstractButton*> buttons;
  for (qsizetype i = 0; i < answers.size(); ++i) {
    // A single answer is both first and last, and so serves as the default and as Escape's button.
    const bool last = i + 1 == answers.size();
    QPushButton* b =
        box.addButton(answers[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    b->setObjectName(QStringLiteral("choice%1").arg(i));
    buttons.push_back(b);
  }
  if (!buttons.empty()) {
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.setEscapeButton(buttons.back());
  }
  dialogs.ShowModal(box);
  // Escape counts as a click on the escape button, so it gives the last index and not nullopt.
  // With no answers QMessageBox adds an OK button of its own, which isn't among these, and nothing
  // is returned.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i]) return i;
  }
  return std::nullopt;
}

PickListDialog::PickListDialog(QWidget* parent, const QString& headline, const QStringList& lines)
    : QDialog(parent) {
  setObjectName(QStringLiteral("pickListDialog"));
  setWindowTitle(QString::fromUtf8(window::kFoundStoresTitle));
  auto* label = new QLabel(headline, this);
  label->setObjectName(QStringLiteral("pickListHeadline"));
  label->setWordWrap(true);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("pickList"));
  list_->addItems(lines);
  // An empty list keeps its current row at -1, which Picked takes as no choice even after OK.
  if (!lines.isEmpty()) list_->setCurrentRow(0);
  // Measured after the lines are added, since the hint comes from the widest of them.
  list_->setMinimumWidth(list_->sizeHintForColumn(0) + 24);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("pickListButtons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
}

// Before the dialog is closed its result is 0, the same as Rejected, so this gives nothing then
// too. The list isn't sorted, so a row is the line's index in the constructor's lines.
std::optional<std::size_t> PickListDialog::Picked() const {
  if (result() != QDialog::Accepted || list_->currentRow() < 0) return std::nullopt;
  return static_cast<std::size_t>(list_->currentRow());
}

}  // namespace qb::gui

// The window's two dialogs with answers of their own: a question with named buttons (the part of a
// store) and a list to pick one line from (the stores found). Each is shown through UserDialogs,
// so tests press its buttons in the user's place.
#pragma once
#include <QDialog>
#include <QStringList>
#include <cstddef>
#include <optional>

class QListWidget;

namespace qb::gui {

class UserDialogs;

// The question with a button per answer, the first the default and the last Escape's: the index
// of the button pressed, or nothing when the box was closed otherwise.
std::optional<std::size_t> AskChoice(QWidget* parent, UserDialogs& dialogs, const QString& question,
                                     const QStringList& answers);

// The headline above the lines, the first selected; OK (or a double click) picks the selected
// line.
class PickListDialog final : public QDialog {
 public:
  PickListDialog(QWidget* parent, const QString& headline, const QStringList& lines);
  // The line picked once the dialog is closed; nothing when it was cancelled.
  std::optional<std::size_t> Picked() const;

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace qb::gui

// Everything the Qt window asks of the user or the desktop outside its own controls: message
// boxes, a yes-or-no question, the folder picker, the save dialog, modal dialogs, the file manager
// and the browser. The window reaches them only through this interface, so tests can answer in the
// user's place.
#pragma once
#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace qb::gui {

struct SaveFileRequest {
  QString title;
  QString defaultSuffix;  // added when the name typed has none
  QString filter;
  QString initialFolder;
  QString fileName;  // the name the dialog starts with (a full path)
};

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // A box with the warning icon, the text and one OK button; returns when it is closed.
  virtual void Warning(QWidget* parent, const QString& text) = 0;
  // A plain box with the text and one OK button.
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // An error that no handler took: its message, shown the way a crash reporter would.
  virtual void Error(QWidget* parent, const QString& text) = 0;
  // A question with the buttons Yes and No (No the default and Escape's answer): true for Yes.
  virtual bool Question(QWidget* parent, const QString& text) = 0;

  // The folder picker: starts at `folder`; on confirmation `folder` receives the choice (without a
  // trailing separator) and the result is true.
  virtual bool SelectFolder(QWidget* parent, QString& folder, const QString& headline,
                            bool newStyle) = 0;
  // The save dialog: the chosen file, or nothing when it was cancelled.
  virtual std::optional<QString> SaveFile(QWidget* parent, const SaveFileRequest& request) = 0;

  // Shows the dialog modally and returns when it is closed.
  virtual void ShowModal(QDialog& dialog) = 0;

  // Opens the folder in the desktop's file manager (false: nothing opened it), the address in the
  // browser.
  virtual bool OpenFolder(const QString& folder) = 0;
  virtual void OpenUrl(const QString& address) = 0;
};

// The real thing: Qt's message boxes and dialogs, and the desktop services.
class QtUserDialogs final : public UserDialogs {
 public:
  void Warning(QWidget* parent, const QString& text) override;
  void Message(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
  bool Question(QWidget* parent, const QString& text) override;
  bool SelectFolder(QWidget* parent, QString& folder, const QString& headline,
                    bool newStyle) override;
  std::optional<QString> SaveFile(QWidget* parent, const SaveFileRequest& request) override;
  void ShowModal(QDialog& dialog) override;
  bool OpenFolder(const QString& folder) override;
  void OpenUrl(const QString& address) override;
};

}  // namespace qb::gui

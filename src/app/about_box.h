// The about box: the program's name, its version, its authors and licence, and the web address of
// the program the export goes into.
#pragma once
#include <QDialog>
#include <string>

class QLabel;

namespace qb::gui {

class UserDialogs;

// A program's four-part file version.
struct FileVersion {
  int major = 0;
  int minor = 0;
  int release = 0;
  int build = 0;
};

// The version this program was built as.
FileVersion ProgramFileVersion();

// "Version %d.%d.%d.%d": 1.0.2.4 gives "Version 1.0.2.4".
std::string FormatVersionLabel(const FileVersion& version);

class AboutBox final : public QDialog {
 public:
  AboutBox(QWidget* parent, FileVersion version, UserDialogs& dialogs);

 protected:
  // The version label is set each time the box is shown.
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  FileVersion version_;
  QLabel* lblCopyrightVersion_ = nullptr;
};

}  // namespace qb::gui

// The about box: the product's name, its version and the maker's notice and web address.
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

// "v%d.%d.%2.2d Build %3d": 1.0.2.4 gives "v1.0.02 Build   4".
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

// What was lost: the last run's whole loss report, read-only and scrolled in a fixed-width font,
// under the line that says where it was written, with Open Folder and Close.
#pragma once
#include <QDialog>
#include <functional>
#include <string>

namespace qb::gui {

class LossReportDialog final : public QDialog {
 public:
  // openFolder: the window model's Open Folder (its warnings belong to this dialog).
  LossReportDialog(QWidget* parent, const std::string& intro, const std::string& report,
                   std::function<void()> openFolder);
};

}  // namespace qb::gui

// The main window in Qt: its controls, their signals, the keys, drops and painting, over the
// window model of the core, which makes every decision (window/window_model.h).
#pragma once
#include <QWidget>
#include <string>

#include "app/about_box.h"
#include "window/threaded_tasks.h"
#include "window/window_model.h"
#include "window/window_view.h"

class QCheckBox;
namespace qb::gui {
class ElidedLabel;
}
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qb::gui {

class UserDialogs;

// What the window needs from the program around it; all references outlive the window.
struct WindowServices {
  window::ModelServices model;
  UserDialogs& dialogs;
  FileVersion version;
};

class MainWindow final : public QWidget, private window::WindowView {
 public:
  // Builds the controls and runs the model's start-up steps.
  explicit MainWindow(WindowServices& services);
  ~MainWindow() override;

  window::WindowModel& Model() { return model_; }
  const std::string& DataDirectory() const { return model_.DataDirectory(); }
  const std::string& ExportFile() const { return model_.ExportFile(); }
  const std::string& SaveDialogInitialFolder() const { return model_.SaveDialogInitialFolder(); }
  const RunState& State() const { return model_.State(); }
  bool RunInProgress() const { return model_.RunInProgress(); }

  // The commands, as their buttons give them.
  void Go() { model_.Go(); }
  void OpenExportDirectory() { model_.OpenExportDirectory(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();
  // The buttons, path boxes and the panel sized for their texts in the current font.
  void FitControls();
  void SetTabOrder();
  void ConnectControls();
  QPushButton* ButtonOf(window::Button button) const;

  // The view's side of the model.
  void ShowDataDirectory(const std::string& path) override;
  void ShowExportFile(const std::string& path) override;
  void ShowStoreNote(const std::string& text) override;
  void SetLog(const std::vector<std::string>& lines) override;
  void AppendLogLine(const std::string& line) override;
  void ReplaceLastLogLine(const std::string& line) override;
  void SetProgress(int position) override;
  int Progress() const override;
  void RepaintProgress() override;
  void ProcessPendingEvents() override;
  void EnableButton(window::Button button, bool enabled) override;
  void ShowButton(window::Button button, bool visible) override;
  void ShowCheckExport(bool checked) override;
  void Warn(const std::string& text) override;
  void Inform(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool Ask(const std::string& question) override;
  std::optional<std::size_t> Choose(const std::string& question,
                                    const std::vector<std::string>& answers) override;
  std::optional<std::size_t> PickFromList(const std::string& headline,
                                          const std::vector<std::string>& lines) override;
  std::optional<std::string> PickFolder(const std::string& start,
                                        const std::string& headline) override;
  std::optional<std::string> PickSaveFile(const window::SaveFileRequest& request) override;
  bool OpenFolder(const std::string& folder, const std::string& file) override;
  void ShowAbout() override;
  void ShowLossReport(const std::string& intro, const std::string& report) override;
  void Close() override;
  // The window's messages belong to the loss report's dialog while it is open.
  QWidget* MessageParent();

  WindowServices& services_;
  window::ThreadedTasks tasks_;  // before the model, which uses it, and gone after it
  window::WindowModel model_;
  bool placed_ = false;
  bool goHadFocus_ = false;        // Go gets the focus back after a run it started with the focus
  QWidget* openDialog_ = nullptr;  // the loss report's dialog while it is open

  QLabel* dataDirLabel_ = nullptr;
  QLineEdit* dataDirBox_ = nullptr;
  QPushButton* browseDataDirButton_ = nullptr;
  QPushButton* findStoresButton_ = nullptr;
  ElidedLabel* storeNote_ = nullptr;
  QLabel* exportLabel_ = nullptr;
  QLineEdit* exportFileBox_ = nullptr;
  QPushButton* browseExportButton_ = nullptr;
  QLabel* logLabel_ = nullptr;
  QPlainTextEdit* logBox_ = nullptr;
  QCheckBox* checkExportBox_ = nullptr;
  QPushButton* whatWasLostButton_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QFrame* buttonPanel_ = nullptr;
  QPushButton* goButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* doneButton_ = nullptr;
  QPushButton* openExportDirButton_ = nullptr;
  QPushButton* aboutButton_ = nullptr;
};

// Paths between the platform layer's strings and the window's texts.
QString PathText(const std::string& path);
std::string PathString(const QString& text);

}  // namespace qb::gui

// The main window: start-up defaults, the two browse commands, Go, Cancel, Done, Open Export
// Directory and About, around the conversion run of the core.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/about_box.h"
#include "app/window_shell.h"
#include "run/run.h"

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
  Clock& clock;
  GuidSource& guids;
  const platform::AnsiCodePage& codePage;
  platform::ClipboardFormats& formats;
  UserDialogs& dialogs;
  std::string logFileName;                         // where the import log is kept
  std::function<std::string()> readDataDirectory;  // the saved default data directory
  std::function<std::string()> documentsDir;       // empty when it cannot be had
  std::string computerName;
  FileVersion version;
};

// The outer size and place the window opens with.
inline constexpr int kWindowWidth = 692;
inline constexpr int kWindowHeight = 412;
inline constexpr int kWindowLeft = 8;
inline constexpr int kWindowTop = 132;

class MainWindow final : public QWidget {
 public:
  // Builds the controls and runs the start-up steps (StartUp).
  explicit MainWindow(WindowServices& services);
  ~MainWindow() override;

  const std::string& DataDirectory() const { return dataDirectory_; }
  const std::string& ExportFile() const { return saveDialog_.fileName; }
  const std::string& SaveDialogInitialFolder() const { return saveDialog_.initialFolder; }
  const RunState& State() const { return state_; }
  bool RunInProgress() const { return running_; }

  // The commands, one per button.
  void BrowseDataDirectory();
  void BrowseExportFile();
  void Go();
  void Cancel();
  void Done();
  void ShowAbout();
  void OpenExportDirectory();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct SaveDialogState {
    std::string initialFolder;
    std::string fileName;
  };

  void BuildControls();
  void SetTabOrder();
  void StartUp();
  void ShowExportFile();
  static void ShowPath(QLineEdit& box, const std::string& path);

  WindowServices& services_;
  std::string dataDirectory_;
  SaveDialogState saveDialog_;
  RunState state_;
  bool running_ = false;
  bool sized_ = false;

  QLabel* dataDirLabel_ = nullptr;
  QLineEdit* dataDirBox_ = nullptr;
  QPushButton* browseDataDirButton_ = nullptr;
  QLabel* exportLabel_ = nullptr;
  QLineEdit* exportFileBox_ = nullptr;
  QPushButton* browseExportButton_ = nullptr;
  QLabel* logLabel_ = nullptr;
  QPlainTextEdit* logBox_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QFrame* buttonPanel_ = nullptr;
  QPushButton* goButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* doneButton_ = nullptr;
  QPushButton* openExportDirButton_ = nullptr;
  QPushButton* aboutButton_ = nullptr;

  std::unique_ptr<WindowShell> shell_;
};

// Paths between the platform layer's strings and the window's texts.
QString PathText(const std::string& path);
std::string PathString(const QString& text);

}  // namespace qb::gui

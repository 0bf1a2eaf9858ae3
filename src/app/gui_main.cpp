// The desktop program: one main window over the conversion run, started with a data directory
// as its one argument or without.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <exception>

#include "app/main_window.h"
#include "app/user_dialogs.h"
#include "common/guid.h"
#include "common/version.h"
#include "platform/fs.h"
#include "platform/process_limits.h"
#include "platform/settings.h"
#include "platform/settings_remembered.h"
#include "run/import_log_path.h"
#include "window/program_arguments.h"
#include "window/system_services.h"

namespace {

// An error that no handler took is shown with its message, and the program goes on.
class Application final : public QApplication {
 public:
  Application(int& argc, char** argv, qb::gui::UserDialogs& dialogs)
      : QApplication(argc, argv), dialogs_(dialogs) {}

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      dialogs_.Error(activeWindow(), QString::fromStdString(e.what()));
    } catch (...) {
      dialogs_.Error(activeWindow(), QStringLiteral("An unknown error occurred."));
    }
    return false;
  }

 private:
  qb::gui::UserDialogs& dialogs_;
};

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are told without a window, and without a display.
  const std::vector<std::string> given(argv, argv + argc);
  switch (qb::window::RequestOf(given)) {
    case qb::window::ProgramRequest::Help:
      std::fputs(qb::window::ProgramHelpText().c_str(), stdout);
      return 0;
    case qb::window::ProgramRequest::Version:
      std::printf("%s\n", qb::window::ProgramVersionText(qb::kVersionText).c_str());
      return 0;
    case qb::window::ProgramRequest::Window:
      break;
  }
  qb::platform::RaiseOpenFileLimit();
  qb::platform::IgnoreFileSizeSignal();
  qb::gui::QtUserDialogs dialogs;
  Application app(argc, argv, dialogs);
  QApplication::setApplicationName(QStringLiteral("qb5to7"));
  QGuiApplication::setDesktopFileName(QStringLiteral("qb5to7"));  // its entry names the program
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/qb5to7/qb5to7.png")));

  const std::unique_ptr<qb::Clock> clock = qb::platform::MakeSystemClock();
  const std::unique_ptr<qb::GuidSource> guids = qb::MakeRandomGuidSource();
  const qb::platform::AnsiCodePage codePage;
  qb::platform::ClipboardFormats formats;
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments()) {
    arguments.push_back(qb::gui::PathString(argument));
  }
  qb::gui::WindowServices services{
      qb::window::SystemModelServices(*clock, *guids, codePage, formats, arguments), dialogs,
      qb::gui::ProgramFileVersion()};

  qb::gui::MainWindow window(services);
  window.show();
  return QApplication::exec();
}

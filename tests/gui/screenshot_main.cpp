// Makes the README's picture of the window after a run: starts the window in a work folder whose
// Quillbox5/Data holds a store (tools/screenshot.sh copies the repository's examples/store there),
// presses Go and grabs the window from the screen.
// Usage: qb5to7-screenshot WORK_DIR OUTPUT.png (run it on an X display; tools/screenshot.sh does).
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "app/main_window.h"
#include "app/user_dialogs.h"
#include "common/guid.h"
#include "platform/fs.h"
#include "platform/settings.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: qb5to7-screenshot WORK_DIR OUTPUT.png\n");
    return 2;
  }
  const std::string work = std::string(argv[1]) + "/";
  const QString output = QString::fromLocal8Bit(argv[2]);
  const std::string store = work + "Quillbox5/Data/";
  const std::string documents = work + "Documents";
  qb::platform::MakeDirectories(documents + "/Quillbox_Export");

  qb::FixedClock clock{qb::CivilTime{2025, 6, 14, 10, 30, 0, 0},
                       qb::TimeZoneBias{-60, 0, -60, qb::TimeZoneBias::State::Standard}};
  const std::unique_ptr<qb::GuidSource> guids = qb::MakeRandomGuidSource();
  const qb::platform::AnsiCodePage codePage{"WINDOWS-1252"};
  qb::platform::ClipboardFormats formats;
  qb::gui::QtUserDialogs dialogs;
  qb::gui::WindowServices services{
      qb::window::ModelServices{
          clock,
          *guids,
          codePage,
          formats,
          work + "importlog.txt",
          [store] {
            using qb::platform::SettingSource;
            return qb::platform::DataDirectorySetting{
                store, SettingSource::SettingsFile, "settings.reg", {"settings.reg"}};
          },
          [documents]() -> const std::string& { return documents; },  // copied by each caller
          "OFFICE",
          "",
          {},
          {},
          {},
          {},
          {},
          {}},
      dialogs, qb::gui::ProgramFileVersion()};
  qb::gui::MainWindow window(services);
  window.show();

  int result = 1;
  // Go, and the picture half a second after the check before the run and the run have ended.
  QTimer ended;
  ended.setInterval(20);
  QObject::connect(&ended, &QTimer::timeout, &window, [&] {
    if (window.RunInProgress() || window.Model().CheckInProgress()) return;
    ended.stop();
    QTimer::singleShot(500, &window, [&] {
      const QPixmap shot = window.screen()->grabWindow(window.winId());
      result = shot.save(output) ? 0 : 1;
      std::printf("%s %dx%d\n", argv[2], shot.width(), shot.height());
      QApplication::quit();
    });
  });
  QTimer::singleShot(500, &window, [&] {
    window.findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
    ended.start();
  });
  QApplication::exec();
  return result;
}

// The user, played by the tests: dialogs that record what they were asked and answer as told, and
// the services of a window that starts in a home folder of its own.
#pragma once
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/main_window.h"
#include "app/user_dialogs.h"
#include "common/clock.h"
#include "common/guid.h"
#include "fixtures/temp_dir.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/settings.h"
#include "platform/settings_remembered.h"
#include "platform/system.h"

namespace qb::gui::testing {

// The control of that object name below the parent; a missing one ends the test program.
template <typename T>
T* Child(QObject& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromLatin1(name));
  if (w == nullptr) qFatal("no control %s", name);
  return w;
}

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// After Go: lets the window's events through until the check before the run, the run and the
// check of its export have ended (or the window has closed).
inline void WaitForGo(MainWindow& w) {
  QTRY_VERIFY_WITH_TIMEOUT(!w.Model().CheckInProgress() && !w.RunInProgress(), 30000);
}
inline void ClickGo(MainWindow& w) {
  Child<QPushButton>(w, "cmdGo")->click();
  WaitForGo(w);
}

// Runs `act` once, as soon as the window lets events through during a run.
inline void DuringRun(MainWindow& w, std::function<void()> act) {
  auto* timer = new QTimer(&w);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, &w, [&w, timer, act = std::move(act)] {
    if (!w.RunInProgress()) return;
    timer->stop();
    timer->deleteLater();
    act();
  });
  timer->start();
}

class FakeDialogs final : public UserDialogs {
 public:
  struct FolderQuestion {
    QString start;
    QString headline;
    bool newStyle = false;
  };

  QStringList warnings, messages, errors, questions, openedFolders, openedUrls;
  bool folderOpens = true;  // false: the desktop has no opener (no xdg-open)
  std::vector<FolderQuestion> folderQuestions;
  std::vector<SaveFileRequest> saveRequests;
  int modalShown = 0;

  // The answers; by default every dialog is cancelled and every question answered No.
  std::function<bool(const QString&)> answerQuestion = [](const QString&) { return false; };
  std::function<std::optional<QString>()> answerFolder = [] { return std::nullopt; };
  std::function<std::optional<QString>(const SaveFileRequest&)> answerSave =
      [](const SaveFileRequest&) { return std::nullopt; };
  std::function<void(QDialog&)> onModal = [](QDialog&) {};

  void Warning(QWidget*, const QString& text) override { warnings << text; }
  void Message(QWidget*, const QString& text) override { messages << text; }
  void Error(QWidget*, const QString& text) override { errors << text; }
  bool Question(QWidget*, const QString& text) override {
    questions << text;
    return answerQuestion(text);
  }
  bool SelectFolder(QWidget*, QString& folder, const QString& headline, bool newStyle) override {
    folderQuestions.push_back({folder, headline, newStyle});
    const std::optional<QString> answer = answerFolder();
    if (!answer) return false;
    folder = *answer;
    return true;
  }
  std::optional<QString> SaveFile(QWidget*, const SaveFileRequest& request) override {
    saveRequests.push_back(request);
    return answerSave(request);
  }
  void ShowModal(QDialog& dialog) override {
    ++modalShown;
    onModal(dialog);
  }
  bool OpenFolder(const QString& folder) override {
    openedFolders << folder;
    return folderOpens;
  }
  void OpenUrl(const QString& address) override { openedUrls << address; }
};

// 14:05 on 3 March 2007, on a computer named OFFICE.
inline CivilTime TestNow() { return CivilTime{2007, 3, 3, 14, 5, 0, 0}; }

// A home folder of the test's own (HOME, XDG_CONFIG_HOME and WINEPREFIX point into it, so the
// window's real readers of the settings and the Documents folder look there, and our settings are
// kept there), and the services.
struct TestHome {
  fixtures::TempDir home;
  FixedClock clock{TestNow(), TimeZoneBias{-60, 0, -60, TimeZoneBias::State::Standard}};
  SequenceGuidSource guids{1};
  platform::AnsiCodePage codePage{"WINDOWS-1252"};
  platform::ClipboardFormats formats;
  FakeDialogs dialogs;
  WindowServices services{
      window::ModelServices{
          clock,
          guids,
          codePage,
          formats,
          home / "importlog.txt",
          [] { return platform::FindDataDirectorySetting(); },
          [] { return platform::DocumentsDir(); },
          "OFFICE",
          "",
          [] { return platform::ReadRememberedFolders(); },
          [](const platform::RememberedFolders& f) { return platform::RememberFolders(f); },
          {},
          [] { return platform::ReadCheckExportOption(); },
          [](bool on) { return platform::RememberCheckExportOption(on); },
          [this] { return SearchPlaces(); }},
      dialogs, FileVersion{1, 0, 2, 4}};

  TestHome() {
    qputenv("HOME", QByteArray::fromStdString(home / "user"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home / "user/.config"));
    qputenv("WINEPREFIX", QByteArray::fromStdString(home / "user/.wine"));
    platform::MakeDirectories(home / "user/Documents");
  }
  std::string Documents() const { return home / "user/Documents"; }
  // Find searches the home of the test only.
  std::vector<platform::StorePlace> SearchPlaces() const { return {{home / "user", 8}}; }
  std::string LogText() const { return fixtures::ReadAll(home / "importlog.txt"); }
};

}  // namespace qb::gui::testing

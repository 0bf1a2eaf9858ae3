// The window's commands, its keys and accelerators, typing and dropping a path, and the about
// box; the real folder picker and save dialog.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <utility>

#include "app/folder_picker.h"
#include "common/version.h"
#include "gui_fakes.h"
#include "window/window_texts.h"

using namespace qb;
using namespace qb::gui;
using namespace qb::gui::testing;

namespace {

// Runs `act` on the next modal dialog once it is up.
void WhenModal(std::function<void(QWidget&)> act) {
  // A zero timer fires only when an event loop runs, which here is the dialog's own. So WhenModal
  // is called before the call that opens the dialog and blocks, and whatever `act` captures by
  // reference must live until that call returns.
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = nullptr;
    // On failure the macro returns from this lambda, so `*modal` below is never a null
    // dereference.
    QTRY_VERIFY((modal = QApplication::activeModalWidget()) != nullptr);
    act(*modal);
  });
}

}  // namespace

// QTest runs the private slots, and a slot named with `_data` supplies the rows that the slot of
// the same name fetches by column. Most tests build a TestHome first and the window after it, so
// the window is destroyed while the services and fake dialogs it was given still exist. The fakes
// record what the window asked, and the tests compare those records. Only the two `real...` tests
// at the end open the program's own dialogs.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Several tests close their only window. By default Qt would then ask the application to quit,
  // while later tests still need its event loop.
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  // An empty `expected` can't be a real result, because a chosen folder gets a separator added.
  // The test therefore reads it as "the start folder is still there".
  void browseDataDirectory_data() {
    QTest::addColumn<int>("answer");  // 0 cancel, 1 a folder, 2 an error while browsing
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");  // "" keeps the start folder
    QTest::newRow("chosen") << 1 << "/srv/Quillbox Data"
                            << "/srv/Quillbox Data/";
    // The separator is added without a look at the end of the path: "/srv/data/" becomes
    // "/srv/data//", and the root "/" becomes "//" in the next row.
    QTest::newRow("chosen_with_separator_gets_one_more") << 1 << "/srv/data/"
                                                         << "/srv/data//";
    QTest::newRow("root") << 1 << "/"
                          << "//";
    QTest::newRow("cancelled") << 0 << QString() << QString();
    QTest::newRow("error_swallowed") << 2 << QString() << QString();
  }

  void browseDataDirectory() {
    QFETCH(int, answer);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    TestHome t;
    const std::string start = t.home.Dir();  // an existing folder, shown at start-up
    // Replaced before the window is built, so the start folder is already the data directory when
    // Browse is clicked and is what the picker must be offered.
    t.services.model.findDataDirectory = [start] {
      return platform::DataDirectorySetting{
          start, platform::SettingSource::SettingsFile, "settings.reg", {"settings.reg"}};
    };
    // Stands in for the picker with three outcomes: an exception, no value for a cancelled dialog,
    // or the row's folder.
    t.dialogs.answerFolder = [&]() -> std::optional<QString> {
      if (answer == 2) throw std::runtime_error("the picker failed");
      if (answer == 0) return std::nullopt;
      return folder;
    };
    MainWindow w(t.services);
    Child<QPushButton>(w, "cmdBrowseBackup")->click();

    QCOMPARE(t.dialogs.folderQuestions.size(), std::size_t{1});
    QCOMPARE(t.dialogs.folderQuestions[0].start, Q(start));
    QCOMPARE(t.dialogs.folderQuestions[0].headline,
             QStringLiteral("Select Version 5 Data Directory"));
    QVERIFY(t.dialogs.folderQuestions[0].newStyle);
    const QString now = expected.isEmpty() ? Q(start) : expected;
    QCOMPARE(Q(w.DataDirectory()), now);
    QCOMPARE(Child<QLineEdit>(w, "txtQB5Path")->text(), now);
    // This holds for the row whose picker throws as well: the exception must neither escape the
    // click nor reach the user as an error or a message.
    QVERIFY(t.dialogs.errors.isEmpty() && t.dialogs.messages.isEmpty());
  }

  void browseExportFile() {
    TestHome t;
    MainWindow w(t.services);
    const QString first = Q(w.ExportFile());
    const QString chosen = Q(t.home / "elsewhere/Mine.XML");
    // The callback below captures this variable by reference, so assigning to it later changes
    // what the second click is answered.
    std::optional<QString> answer = chosen;
    t.dialogs.answerSave = [&](const SaveFileRequest&) { return answer; };
    Child<QPushButton>(w, "cmdBrowseExport")->click();

    QCOMPARE(t.dialogs.saveRequests.size(), std::size_t{1});
    const SaveFileRequest& r = t.dialogs.saveRequests[0];
    QCOMPARE(r.title, QStringLiteral("Quillbox XML Export"));
    QCOMPARE(r.defaultSuffix, QStringLiteral("xml"));
    QCOMPARE(r.filter, QStringLiteral("XML files (*.xml *.XML)"));
    QCOMPARE(r.initialFolder, Q(t.Documents()));
    // The dialog is offered the export file in use at that moment: the start-up name on the first
    // click, the chosen one on the second.
    QCOMPARE(r.fileName, first);
    QCOMPARE(Q(w.ExportFile()), chosen);
    QCOMPARE(Child<QLineEdit>(w, "txtXMLPath")->text(), chosen);

    answer = std::nullopt;  // cancelled: the box keeps the previous name
    Child<QPushButton>(w, "cmdBrowseExport")->click();
    QCOMPARE(t.dialogs.saveRequests.back().fileName, chosen);
    QCOMPARE(Q(w.ExportFile()), chosen);
    QCOMPARE(Child<QLineEdit>(w, "txtXMLPath")->text(), chosen);
  }

  void openExportDirectory() {
    TestHome t;
    MainWindow w(t.services);
    w.OpenExportDirectory();
    QCOMPARE(t.dialogs.openedFolders, QStringList{Q(t.Documents() + "/")});
    QVERIFY(t.dialogs.warnings.isEmpty());
    // Without an opener (no xdg-open) the window says so instead of doing nothing.
    t.dialogs.folderOpens = false;
    w.OpenExportDirectory();
    QCOMPARE(t.dialogs.warnings, QStringList{Q(std::string(window::kCannotOpenFolder) + "\"" +
                                               t.Documents() + "/\".")});
  }

  // Both buttons close the window, but only Cancel may set `cancelled`. Each round has a fresh
  // home and window, so the first button's state can't leak into the second's.
  void cancelAndDoneClose() {
    for (const char* button : {"cmdCancel", "cmdOk"}) {
      TestHome t;
      MainWindow w(t.services);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      // No run has taken place here, and `click()` does nothing on a disabled button, so Done is
      // enabled by hand.
      Child<QPushButton>(w, "cmdOk")->setEnabled(true);
      Child<QPushButton>(w, button)->click();
      QVERIFY2(!w.isVisible(), button);
      QCOMPARE(w.State().cancelled, std::string(button) == "cmdCancel");
    }
  }

  // `focus` is the object name of the widget that gets the key. Enter means Go from a path box,
  // but on a focused Cancel button it presses that button. Escape cancels even from the log box,
  // which keeps Enter for itself (see enterInLogMakesANewLine).
  void keys_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed");  // "go" (a run starts) or "cancel"
    QTest::newRow("enter_in_path_box") << "txtQB5Path" << int(Qt::Key_Return) << "go";
    QTest::newRow("keypad_enter") << "txtXMLPath" << int(Qt::Key_Enter) << "go";
    QTest::newRow("enter_on_go") << "cmdGo" << int(Qt::Key_Return) << "go";
    QTest::newRow("enter_on_cancel") << "cmdCancel" << int(Qt::Key_Return) << "cancel";
    QTest::newRow("escape") << "txtQB5Path" << int(Qt::Key_Escape) << "cancel";
    QTest::newRow("escape_in_log") << "txtLog" << int(Qt::Key_Escape) << "cancel";
  }

  void keys() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    TestHome t;
    // The export folder is missing, so Go shows its warning and does nothing else.
    t.services.model.documentsDir = [&t] { return t.home / "gone"; };
    MainWindow w(t.services);
    w.show();
    QApplication::setActiveWindow(&w);
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // window must be active before the focus can be set and checked.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* target = Child<QWidget>(w, focus.toLatin1().constData());
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    WaitForGo(w);
    // The warning is the trace of a Go that started; the cancel rows must leave no warning and no
    // question.
    if (pressed == "go") {
      QCOMPARE(t.dialogs.warnings,
               QStringList{QString::fromStdString(
                   "The export folder \"" + t.home / "gone" +
                   "\" does not exist.  Select another path, then try again.")});
      QVERIFY(w.isVisible());
      // Disabled while it checks and runs, Go has the focus back after.
      if (focus == "cmdGo") QCOMPARE(QApplication::focusWidget(), target);
    } else {
      QVERIFY(t.dialogs.warnings.isEmpty());
      QVERIFY(t.dialogs.questions.isEmpty());  // no run in progress: nothing to ask
      QVERIFY(w.State().cancelled);
      QVERIFY(!w.isVisible());
    }
  }

  // Each button has an accelerator of its own, and Alt with its letter presses it.
  void accelerators_data() {
    // The names in `pressed` are the strings that `happened` builds in the test below, so the two
    // lists have to change together.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("alt_b") << int(Qt::Key_B) << "browse_data";
    QTest::newRow("alt_e") << int(Qt::Key_E) << "browse_export";
    QTest::newRow("alt_g") << int(Qt::Key_G) << "go";
    QTest::newRow("alt_a") << int(Qt::Key_A) << "about";
    QTest::newRow("alt_c") << int(Qt::Key_C) << "cancel";
    QTest::newRow("alt_k") << int(Qt::Key_K) << "check";
    QTest::newRow("alt_f") << int(Qt::Key_F) << "find";
  }

  void accelerators() {
    QFETCH(int, key);
    QFETCH(QString, pressed);
    TestHome t;
    t.services.model.documentsDir = [&t] { return t.home / "gone"; };  // Go only warns
    MainWindow w(t.services);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Collects the traces of all seven commands, not just the expected one. Comparing it with a
    // list of one name therefore also proves that the key set off none of the other six.
    const auto happened = [&] {
      QStringList seen;
      if (!t.dialogs.folderQuestions.empty()) seen << "browse_data";
      if (!t.dialogs.saveRequests.empty()) seen << "browse_export";
      if (!t.dialogs.warnings.isEmpty()) seen << "go";
      if (t.dialogs.modalShown > 0) seen << "about";
      if (w.State().cancelled) seen << "cancel";
      // The check option opens no dialog, so its own state is its trace. It starts off, and the
      // key turns it on.
      if (w.Model().CheckExport()) seen << "check";
      // The test's home holds no store: the search ends by saying so.
      if (!t.dialogs.messages.isEmpty()) seen << "find";
      return seen;
    };
    // The key goes to the window, not to a button, so the letter has to find its button through
    // the accelerator.
    QTest::keyClick(&w, static_cast<Qt::Key>(key), Qt::AltModifier);
    // An accelerator presses its button as a click that shows: the command follows shortly.
    QTRY_COMPARE(happened(), QStringList{pressed});
  }

  void acceleratorsAreUnique() {
    TestHome t;
    MainWindow w(t.services);
    QStringList letters;
    // QAbstractButton takes in the check box beside the push buttons, and findChildren also
    // returns hidden ones, so a button shown only after a run can't clash unnoticed.
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
      const QString text = b->text();
      const qsizetype amp = text.indexOf(QLatin1Char('&'));
      // Skips a text with no mark and one whose mark is the last character. A text "&Go" would
      // give `amp` 0 and the letter "g"; lower case is used because accelerators ignore case.
      if (amp < 0 || amp + 1 >= text.size()) continue;
      const QString letter = text.mid(amp + 1, 1).toLower();
      QVERIFY2(!letters.contains(letter), qPrintable(text));
      letters << letter;
    }
    // The loop passes over a button without a letter, so only this count notices one that lost it.
    // It has to be adjusted when a button with an accelerator is added or removed.
    QCOMPARE(letters.size(), 9);  // all but Open Export Directory, the check option's among them
  }

  // What is typed or pasted into the Import Path box is the data directory; quotes around a
  // pasted path and its line breaks go.
  void typedDataDirectory_data() {
    // Unlike a browsed or dropped folder, a typed path gets no separator at its end: "/srv/my
    // clips" stays as it is. A blank at the end is kept too, since it can be part of a folder's
    // name.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("used");
    QTest::newRow("plain") << "/srv/clips/"
                           << "/srv/clips/";
    QTest::newRow("quoted") << "\"/srv/my clips\""
                            << "/srv/my clips";
    QTest::newRow("trailing_blank_kept") << "/srv/clips "
                                         << "/srv/clips ";
  }

  void typedDataDirectory() {
    QFETCH(QString, typed);
    QFETCH(QString, used);
    TestHome t;
    MainWindow w(t.services);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* box = Child<QLineEdit>(w, "txtQB5Path");
    box->setFocus();
    // Each character is a key event of its own, so the box passes through every unfinished path,
    // with the opening quote there long before the closing one. The checks follow without waiting,
    // so box and data directory must agree as soon as the last key is handled.
    QTest::keyClicks(box, typed);
    QCOMPARE(Q(w.DataDirectory()), used);
    QCOMPARE(box->text(), used);
  }

  void pastedDataDirectory() {
    TestHome t;
    MainWindow w(t.services);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Pasting brings both quotes in a single change, where typing brings them one after the other.
    QApplication::clipboard()->setText(QStringLiteral("\"/srv/pasted clips\""));
    auto* box = Child<QLineEdit>(w, "txtQB5Path");
    box->setFocus();
    QTest::keySequence(box, QKeySequence::Paste);
    QCOMPARE(Q(w.DataDirectory()), QStringLiteral("/srv/pasted clips"));
    QCOMPARE(box->text(), QStringLiteral("/srv/pasted clips"));
  }

  // A folder dropped onto the window, its path boxes or its log box becomes the data directory;
  // a file is refused.
  void dropFolder_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("folder");
    QTest::newRow("window") << "frmMain" << true;
    QTest::newRow("import_path_box") << "txtQB5Path" << true;
    QTest::newRow("log_box") << "txtLog" << true;
    QTest::newRow("file_refused") << "frmMain" << false;
  }

  void dropFolder() {
    QFETCH(QString, target);
    QFETCH(bool, folder);
    TestHome t;
    std::filesystem::create_directories(t.home / "Dropped");
    fixtures::WriteFileText(t.home / "file.txt", "x");
    MainWindow w(t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // "frmMain" stands for the window itself; the other names are looked up among its children.
    QWidget* onto = target == "frmMain" ? &w : Child<QWidget>(w, target.toLatin1().constData());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Q(folder ? t.home / "Dropped" : t.home / "file.txt"))});
    // As a real drag: to the innermost widget under the point, and on up to the first that takes
    // drops, which must be the window itself.
    const QPoint point = onto->mapTo(&w, onto->rect().center());
    // `childAt` gives null where no child covers the point, and the search then starts at the
    // window. Line edits and text boxes take drops by default in Qt, so the walk upwards reaches
    // the window only if that is turned off for them.
    QWidget* receiver = w.childAt(point) != nullptr ? w.childAt(point) : &w;
    while (receiver != nullptr && !receiver->acceptDrops()) receiver = receiver->parentWidget();
    QVERIFY(receiver == &w);
    const QPoint at = point;
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    QCOMPARE(enter.isAccepted(), folder);
    // Sent even when the enter event was refused, which a real drag would not do, so the drop
    // handler has to turn the file away by itself.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
    // A dropped folder gets a separator at its end, as a browsed one does. A refused file leaves
    // the box empty, as it was at the start.
    const QString expected = folder ? Q(t.home / "Dropped/") : QString();
    QCOMPARE(Q(w.DataDirectory()), expected);
    QCOMPARE(Child<QLineEdit>(w, "txtQB5Path")->text(), expected);
  }

  // The counterpart of the Enter rows in `keys`: in the log box the key edits the text. The
  // missing export folder means that Go could do no more than warn.
  void enterInLogMakesANewLine() {
    TestHome t;
    t.services.model.documentsDir = [&t] { return t.home / "gone"; };
    MainWindow w(t.services);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* log = Child<QPlainTextEdit>(w, "txtLog");
    log->setFocus();
    const int blocks = log->document()->blockCount();
    QTest::keyClick(log, Qt::Key_Return);
    QCOMPARE(log->document()->blockCount(), blocks + 1);
    QVERIFY(t.dialogs.warnings.isEmpty());
  }

  void aboutBox() {
    TestHome t;
    MainWindow w(t.services);
    QString label, caption;
    QSize size;
    bool okIsDefault = false;
    QString memo, link, product, copyright;
    // The fake calls this in place of running the dialog. What it reads is copied into the locals
    // above and compared after the click, when the box need no longer exist.
    t.dialogs.onModal = [&](QDialog& box) {
      product = Child<QLabel>(box, "ProductName")->text();
      copyright = Child<QLabel>(box, "Copyright")->text();
      // The version label gets its text when the box is shown, so this comes before `label` is
      // read.
      box.show();
      caption = box.windowTitle();
      size = box.size();
      label = Child<QLabel>(box, "lblCopyrightVersion")->text();
      okIsDefault = Child<QPushButton>(box, "OKButton")->isDefault();
      QVERIFY(!Child<QLabel>(box, "ProgramIcon")->pixmap().isNull());
      memo = Child<QPlainTextEdit>(box, "Memo1")->toPlainText();
      auto* url = Child<QLabel>(box, "UrlLabel1");
      link = url->text();
      // The link is drawn in the palette's link colour (set below), not a fixed blue.
      const QImage drawn = url->grab().toImage();
      int inLinkColour = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
          const QColor c = drawn.pixelColor(x, y);
          // The limits leave room for the blended pixels at the edges of letters. The test's link
          // colour (255, 0, 255) passes; plain blue (0, 0, 255) fails on red, and a white
          // background (255, 255, 255) fails on green.
          if (c.red() > 200 && c.green() < 80 && c.blue() > 200) ++inLinkColour;
        }
      }
      QVERIFY(inLinkColour > 0);
      emit url->linkActivated(QStringLiteral("https://www.brackwell.example/"));
      // Every text stays inside the panel, whatever the platform's font.
      auto* panel = Child<QWidget>(box, "Panel1");
      for (const char* name : {"ProductName", "lblCopyrightVersion", "Copyright", "UrlLabel1"}) {
        // `geometry()` is in the coordinates of a widget's parent, so the comparison with the
        // panel's own rectangle relies on these labels being direct children of Panel1.
        QVERIFY2(panel->rect().contains(Child<QWidget>(box, name)->geometry()), name);
      }
      auto* memoBox = Child<QPlainTextEdit>(box, "Memo1");
      // The paragraph is wrapped, and all its lines fit the box.
      const QFontMetrics metrics(memoBox->font());
      // The rectangle is 10000 high so that only its width shapes the wrapping; the height that
      // comes back is what the wrapped text needs.
      QVERIFY(metrics
                  .boundingRect(QRect(0, 0, memoBox->width() - 8, 10000), Qt::TextWordWrap,
                                memoBox->toPlainText())
                  .height() <= memoBox->height());
      Child<QPushButton>(box, "OKButton")->click();
      QVERIFY(!box.isVisible());
    };
    // The palette belongs to the whole application. It is changed before the click that opens the
    // box and put back straight after, so that later tests draw in the usual colours.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::Link, QColor(255, 0, 255));
    QApplication::setPalette(palette);
    Child<QPushButton>(w, "cmdAbout")->click();
    QApplication::setPalette(before);
    QCOMPARE(t.dialogs.modalShown, 1);
    QCOMPARE(caption, QStringLiteral("About"));
    QCOMPARE(size, QSize(298, 213));
    QCOMPARE(label, QStringLiteral("Version 1.0.2.4"));
    QVERIFY(okIsDefault);
    QCOMPARE(memo, QStringLiteral("Use this program to convert Quillbox 5 data files into an XML "
                                  "format that can be imported into Quillbox 7.1 or later."));
    QCOMPARE(product, QStringLiteral("Quillbox 5 -> 7 Import Utility"));
    QCOMPARE(copyright, QStringLiteral("\u00A9 2026 The qb5to7 developers. MIT License."));
    QVERIFY(link.contains(QStringLiteral("href=\"https://www.brackwell.example/\"")));
    QVERIFY(link.contains(QStringLiteral(">www.brackwell.example<")));
    // A colour written into the link's markup would override the palette, so there must be none.
    QVERIFY(!link.contains(QStringLiteral("color")));
    QCOMPARE(t.dialogs.openedUrls, QStringList{"https://www.brackwell.example/"});
  }

  void versionLabel_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("release");
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("label");
    // The label always has four parts, even when all are zero, and the "wide" row shows that none
    // is padded or shortened.
    QTest::newRow("1.0.2.4") << 1 << 0 << 2 << 4 << "Version 1.0.2.4";
    QTest::newRow("0.0.0.0") << 0 << 0 << 0 << 0 << "Version 0.0.0.0";
    QTest::newRow("wide") << 7 << 12 << 345 << 6789 << "Version 7.12.345.6789";
  }

  void versionLabel() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, release);
    QFETCH(int, build);
    QFETCH(QString, label);
    FakeDialogs dialogs;
    AboutBox box(nullptr, FileVersion{major, minor, release, build}, dialogs);
    auto* shown = Child<QLabel>(box, "lblCopyrightVersion");
    QCOMPARE(shown->text(), QStringLiteral("Version 0.0"));  // set when the box is shown
    box.show();
    QCOMPARE(shown->text(), label);
    // The same text is asked of the function directly, so a wrong label can be traced either to
    // the formatting or to the box.
    QCOMPARE(QString::fromStdString(FormatVersionLabel(FileVersion{major, minor, release, build})),
             label);
  }

  void programVersionIsTheProjects() {
    const FileVersion v = ProgramFileVersion();
    // Joins the four numbers in the order major, minor, release, build, so a change to only one of
    // the numbers and `kVersionText` fails here.
    QCOMPARE(QStringLiteral("%1.%2.%3.%4").arg(v.major).arg(v.minor).arg(v.release).arg(v.build),
             QString::fromLatin1(kVersionText));
  }

  void realFolderPicker() {
    fixtures::TempDir dir;
    std::filesystem::create_directories(dir / "Chosen");
    std::filesystem::create_directories(dir / ".wine");
    // Resolved first, so that a symbolic link in the temporary folder's path can't make the
    // picker's answer differ from this name.
    const QString chosen = Q(std::filesystem::canonical(dir / "Chosen").string());
    QString seenTitle, seenHeadline;
    WhenModal([&](QWidget& picker) {
      seenTitle = picker.windowTitle();
      seenHeadline = Child<QLabel>(picker, "lblHeadline")->text();
      auto* files = Child<QFileDialog>(picker, "FolderDialog");
      QVERIFY(files->isVisible());
      QCOMPARE(files->window(), &picker);  // shown inside the picker, not as a window of its own
      // Hidden folders are listed: a Wine prefix can be reached.
      auto* listed = files->findChild<QFileSystemModel*>();
      QVERIFY(listed != nullptr);
      const QModelIndex top = listed->index(Q(dir.Dir()));
      // The model reads folders in the background, so the rows are waited for. Two rows are
      // "Chosen" and ".wine"; with hidden folders filtered out there would be one.
      QTRY_VERIFY(listed->rowCount(top) == 2);
      QVERIFY(listed->index(Q(dir / ".wine")).isValid());
      files->setDirectory(chosen);
      // `accept` is protected in QFileDialog, so it is called by name through the meta-object.
      // `reject` is public and is called directly further down.
      QMetaObject::invokeMethod(files, "accept");
    });
    // `folder` goes in as the start folder and comes back as the chosen one, without a separator
    // at its end. When the picker is cancelled it must stay untouched, as the second half checks.
    QString folder = Q(dir.Dir());
    QVERIFY(PickFolder(nullptr, folder, QStringLiteral("Select Version 5 Data Directory"), true));
    QCOMPARE(folder, chosen);
    QCOMPARE(seenTitle, QStringLiteral("Quillbox - Select Directory"));
    QCOMPARE(seenHeadline, QStringLiteral("Select Version 5 Data Directory"));

    // WhenModal serves one dialog only, so the second picker needs a call of its own.
    WhenModal([](QWidget& picker) { Child<QFileDialog>(picker, "FolderDialog")->reject(); });
    const QString before = folder;
    QVERIFY(!PickFolder(nullptr, folder, QStringLiteral("x"), false));
    QCOMPARE(folder, before);
  }

  void realSaveDialogAddsTheSuffix() {
    fixtures::TempDir dir;
    QString title;
    WhenModal([&](QWidget& dialog) {
      // A cast to a reference throws if the modal widget is not a QFileDialog, so a different
      // dialog can't pass unnoticed.
      auto& files = dynamic_cast<QFileDialog&>(dialog);
      title = files.windowTitle();
      // The name is given without a suffix; the "xml" of the request has to turn "Picked" into
      // "Picked.xml".
      files.selectFile(QStringLiteral("Picked"));
      QMetaObject::invokeMethod(&files, "accept");
    });
    QtUserDialogs dialogs;
    const std::optional<QString> file = dialogs.SaveFile(
        nullptr, SaveFileRequest{"Quillbox XML Export", "xml", "XML files (*.xml *.XML)",
                                 Q(dir.Dir()), QString()});
    QCOMPARE(title, QStringLiteral("Quillbox XML Export"));
    QVERIFY(file.has_value());
    QCOMPARE(QFileInfo(*file).fileName(), QStringLiteral("Picked.xml"));
    // Compares the folders in canonical form, as the temporary path may run through a link. The
    // file itself has not been created, and Qt gives an empty canonical path for something that
    // doesn't exist.
    QCOMPARE(QDir(QFileInfo(*file).absolutePath()).canonicalPath(),
             QDir(Q(dir.Dir())).canonicalPath());
  }
};

// Supplies `main` with a QApplication and runs the slots. The include after it is needed because a
// Q_OBJECT class defined in a source file has its meta-object code generated into a .moc file.
QTEST_MAIN(CommandsTest)
#include "test_gui_commands.moc"

// The window as it starts: the saved data directory, the default export file, the import log,
// the registered format names, its controls, their texts, Tab order and arrangement.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>
#include <cstdlib>
#include <filesystem>

#include "fixtures/v5_writer.h"
#include "gui_fakes.h"

using namespace qb;
using namespace qb::gui;
using namespace qb::gui::testing;

namespace {

// Every @ in the text becomes the home folder, so a table row can be written before the test's
// temporary folder is known: with home /tmp/a/user, "@/store/" gives /tmp/a/user/store/. The text
// is taken by value because QString::replace changes the string it is called on.
std::string Replace(QString text, const std::string& home) {
  return text.replace(QLatin1Char('@'), QString::fromStdString(home)).toStdString();
}

// Builds a Wine user.reg with the one key that holds the data directory. The directory must come
// in already escaped as the file has it, each backslash doubled, since arg() puts it in unchanged.
QString RegText(const QString& escapedDirectory) {
  return QStringLiteral(
             "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-1-2-3-1000\n\n"
             "[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My Clips] 1700000000\n"
             "#time=1d9a0b1c2d3e4f5\n\"Directory\"=\"%1\"\n")
      .arg(escapedDirectory);
}

// findChild searches the whole tree below the window and matches type and name together, so a
// control of another type counts as missing too. qFatal ends the program there, which lets the
// tests use the result without a null check.
template <typename T>
T* Child(QWidget& window, const char* name) {
  T* w = window.findChild<T*>(QString::fromLatin1(name));
  if (w == nullptr) qFatal("no control %s", name);
  return w;
}

}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row. Each test makes its own TestHome, puts files and
// service fakes in place, and only then builds the window, because the settings are read while it
// is constructed. The home is declared before the window, so it outlives it.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Windows come and go from test to test; with Qt's default, closing the last one could ask the
  // application to quit while later tests still need it.
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  // A row gives the two settings files, the folders that exist, the directory the window must
  // hold, and whether the import path box shows it. The last two differ when the saved folder is
  // gone: the window still holds the path, but the box stays empty.
  void dataDirectory_data() {
    QTest::addColumn<QString>("userReg");   // the Wine prefix's user.reg ("" for none)
    QTest::addColumn<QString>("settings");  // our settings file ("" for none)
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");  // @ stands for the home folder
    QTest::addColumn<bool>("shown");

    // Our settings file uses the same key and value name as the Wine registry, but holds a Unix
    // path. The @ is filled in by the test.
    const QString ours = QStringLiteral(
        "[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My "
        "Clips]\n\"Directory\"=\"@/store/\"\n");
    const QString clips = RegText(QStringLiteral("C:\\\\users\\\\me\\\\Clips\\\\"));
    // C: maps to .wine/drive_c. The setting says "me" while the folder on disk is "Me", so the
    // path must be matched without regard to case and come back in the spelling of the disk.
    QTest::newRow("wine") << clips << QString() << QStringList{".wine/drive_c/users/Me/Clips"}
                          << "@/.wine/drive_c/users/Me/Clips/" << true;
    // Only users exists, so nothing on disk can correct the rest of the path: "me/Clips" stays as
    // the setting spells it.
    QTest::newRow("wine_folder_gone") << clips << QString() << QStringList{".wine/drive_c/users"}
                                      << "@/.wine/drive_c/users/me/Clips/" << false;
    QTest::newRow("settings_file")
        << QString() << ours << QStringList{"store"} << "@/store/" << true;
    // Both files name a folder that exists, so only the order of the search decides, and Wine's
    // setting wins.
    QTest::newRow("wine_first") << clips << ours
                                << QStringList{".wine/drive_c/users/Me/Clips", "store"}
                                << "@/.wine/drive_c/users/Me/Clips/" << true;
    // A user.reg that is there but lacks the key must not end the search: its Directory value
    // belongs to another program, and our settings file is read next.
    QTest::newRow("wine_without_the_key")
        << QStringLiteral(
               "WINE REGISTRY Version 2\n\n[Software\\\\Other] 1\n\"Directory\"=\"C:\\\\\"\n")
        << ours << QStringList{".wine/drive_c", "store"} << "@/store/" << true;
    // A saved path without a final separator is held and shown without one; none is added. The
    // replacement works on a copy, as the other rows need the text as it was.
    QTest::newRow("kept_without_separator")
        << QString() << QString(ours).replace(QStringLiteral("@/store/"), QStringLiteral("@/store"))
        << QStringList{"store"} << "@/store" << true;
    QTest::newRow("no_setting") << QString() << QString() << QStringList{} << "" << false;
  }

  void dataDirectory() {
    QFETCH(QString, userReg);
    QFETCH(QString, settings);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    QFETCH(bool, shown);
    TestHome t;
    const std::string user = t.home / "user";
    std::filesystem::create_directories(user);
    // canonical() resolves symbolic links in the temporary path and fails on a path that does not
    // exist, so the folder is created first.
    const std::string home = std::filesystem::canonical(user).string();
    // Each row with a user.reg also lists a folder below .wine, so .wine is there before the file
    // is written into it.
    for (const QString& f : folders)
      std::filesystem::create_directories(user + "/" + f.toStdString());
    if (!userReg.isEmpty()) fixtures::WriteFile(user + "/.wine/user.reg", Replace(userReg, home));
    if (!settings.isEmpty()) {
      std::filesystem::create_directories(user + "/.config/qb5to7");
      fixtures::WriteFile(user + "/.config/qb5to7/settings.reg", Replace(settings, home));
    }

    // From here on the files are read, so the folders and both settings files have to be complete
    // by now.
    MainWindow w(t.services);
    QCOMPARE(w.DataDirectory(), Replace(expected, home));
    QCOMPARE(Child<QLineEdit>(w, "txtQB5Path")->text().toStdString(),
             shown ? Replace(expected, home) : "");
    // Go is enabled even with no data directory; a missing one is reported when Go is clicked.
    QVERIFY(Child<QPushButton>(w, "cmdGo")->isEnabled());
  }

  // The folder argument comes first, then the folders our settings remember while they exist,
  // then the old program's setting.
  void startUpFolders_data() {
    QTest::addColumn<QString>("argument");  // "" for none
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("dataDirectory");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("exportFile");

    const QString inDocuments =
        QStringLiteral("@/Documents/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML");
    const QString inRemembered =
        QStringLiteral("@/exports/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML");
    // With all four folders present, the choice depends on precedence alone. The last two rows
    // leave folders out to force the fallbacks.
    const QStringList all{"old", "remembered", "given", "exports"};
    // The argument replaces the data directory only: the export file still goes to the remembered
    // export folder.
    QTest::newRow("argument") << "@/given" << all << "@/given"
                              << "@/given" << inRemembered;
    // A folder given as an argument is shown even if it does not exist, unlike a saved Wine
    // setting whose folder is gone, which leaves the box empty.
    QTest::newRow("argument_missing_is_shown") << "@/nowhere" << all << "@/nowhere"
                                               << "@/nowhere" << inRemembered;
    QTest::newRow("remembered") << "" << all << "@/remembered/"
                                << "@/remembered/" << inRemembered;
    // Neither remembered folder exists, so each falls back on its own: the data directory to the
    // old program's setting, the export file to Documents.
    QTest::newRow("remembered_gone") << "" << QStringList{"old"} << "@/old/"
                                     << "@/old/" << inDocuments;
    // The two remembered folders are judged apart. A lost export folder does not discard the data
    // directory saved beside it.
    QTest::newRow("only_the_export_folder_gone")
        << "" << QStringList{"old", "remembered"} << "@/remembered/"
        << "@/remembered/" << inDocuments;
  }

  void startUpFolders() {
    QFETCH(QString, argument);
    QFETCH(QStringList, folders);
    QFETCH(QString, dataDirectory);
    QFETCH(QString, shown);
    QFETCH(QString, exportFile);
    TestHome t;
    const std::string home = t.home / "user";
    for (const QString& f : folders)
      std::filesystem::create_directories(home + "/" + f.toStdString());
    std::filesystem::create_directories(home + "/.config/qb5to7");
    // One file carries both sources: the old program's key with @/old/, and this program's own key
    // with the two remembered folders.
    fixtures::WriteFile(
        home + "/.config/qb5to7/settings.reg",
        Replace(QStringLiteral("[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My Clips]\n"
                               "\"Directory\"=\"@/old/\"\n\n"
                               "[Software\\\\qb5to7]\n\"DataDirectory\"=\"@/remembered/\"\n"
                               "\"ExportFolder\"=\"@/exports\"\n"),
                home));
    // For the rows without an argument this stays an empty string, which the window must take as
    // none given.
    t.services.model.folderArgument = Replace(argument, home);

    MainWindow w(t.services);
    QCOMPARE(w.DataDirectory(), Replace(dataDirectory, home));
    QCOMPARE(Child<QLineEdit>(w, "txtQB5Path")->text().toStdString(), Replace(shown, home));
    QCOMPARE(w.ExportFile(), Replace(exportFile, home));
    QCOMPARE(Child<QLineEdit>(w, "txtXMLPath")->text().toStdString(), Replace(exportFile, home));
  }

  void exportDefaults_data() {
    QTest::addColumn<QStringList>("folders");  // below the home folder
    QTest::addColumn<bool>("noDocuments");     // the Documents folder cannot be had at all
    QTest::addColumn<QStringList>("files");    // earlier exports below the home folder
    QTest::addColumn<QString>("initialFolder");
    QTest::addColumn<QString>("fileName");

    // Quillbox_Export below Documents is preferred when it exists. The date and time in the name
    // are those of the test's clock, the same 14:05 on 3 March 2007 that the import log shows.
    QTest::newRow("export_folder")
        << QStringList{"Documents/Quillbox_Export"} << false << QStringList{}
        << "@/Documents/Quillbox_Export"
        << "@/Documents/Quillbox_Export/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML";
    QTest::newRow("documents_only")
        << QStringList{} << false << QStringList{} << "@/Documents"
        << "@/Documents/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML";
    // With no Documents folder to be had, the fallback is the literal "C:", not a path below the
    // home folder, so there is no @ to replace.
    QTest::newRow("no_documents") << QStringList{} << true << QStringList{} << "C:"
                                  << "C:/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML";
    // A default name already written is never replaced: the first free suffix is shown.
    const QString taken =
        QStringLiteral("Documents/Quillbox_Export/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405");
    // The plain name and _2 are both taken, so the search goes on to _3. Numbering starts at _2,
    // and the folder offered by the save dialog is not affected.
    QTest::newRow("default_taken")
        << QStringList{"Documents/Quillbox_Export"} << false
        << QStringList{taken + ".XML", taken + "_2.XML"} << "@/Documents/Quillbox_Export"
        << "@/Documents/Quillbox_Export/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405_3.XML";
  }

  void exportDefaults() {
    QFETCH(QStringList, folders);
    QFETCH(bool, noDocuments);
    QFETCH(QStringList, files);
    QFETCH(QString, initialFolder);
    QFETCH(QString, fileName);
    TestHome t;
    const std::string home = t.home / "user";
    for (const QString& f : folders)
      std::filesystem::create_directories(home + "/" + f.toStdString());
    for (const QString& f : files)
      fixtures::WriteFile(home + "/" + f.toStdString(), std::string("earlier"));
    // An empty string is how the service says that there is no Documents folder. It is replaced
    // before the window is built, since the default name is worked out at start-up.
    if (noDocuments) t.services.model.documentsDir = [] { return std::string(); };

    MainWindow w(t.services);
    QCOMPARE(w.SaveDialogInitialFolder(), Replace(initialFolder, home));
    QCOMPARE(w.ExportFile(), Replace(fileName, home));
    QCOMPARE(Child<QLineEdit>(w, "txtXMLPath")->text().toStdString(), Replace(fileName, home));
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // A default QSize is -1 by -1 and so not valid, which makes the test skip the size check for
    // the labels.
    QTest::addColumn<QSize>("size");  // empty: not fixed
    QTest::newRow("lblExport") << "lblExport"
                               << "Import Path:" << QSize();
    QTest::newRow("cmdBrowseBackup") << "cmdBrowseBackup"
                                     << "&Browse ..." << QSize(74, 31);
    QTest::newRow("Label1") << "Label1"
                            << "Export File:" << QSize();
    // The mnemonic is on the e here because the other Browse button already has Alt+B; two
    // controls with the same key would only pass the focus between them.
    QTest::newRow("cmdBrowseExport") << "cmdBrowseExport"
                                     << "Brows&e ..." << QSize(74, 31);
    QTest::newRow("StaticText1") << "StaticText1"
                                 << "Log:" << QSize();
    QTest::newRow("cmdGo") << "cmdGo"
                           << "&Go" << QSize(81, 25);
    QTest::newRow("cmdCancel") << "cmdCancel"
                               << "&Cancel" << QSize(75, 25);
    QTest::newRow("cmdOk") << "cmdOk"
                           << "&Done" << QSize(75, 25);
    QTest::newRow("cmdOpenExportDir") << "cmdOpenExportDir"
                                      << "Open Export Directory" << QSize(161, 25);
    QTest::newRow("cmdAbout") << "cmdAbout"
                              << "&About" << QSize(75, 25);
  }

  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    TestHome t;
    MainWindow w(t.services);
    QWidget* c = Child<QWidget>(w, name.toLatin1().constData());
    // Reading the text through the property system lets one line serve labels and buttons, which
    // share no base class with a text() method.
    QCOMPARE(c->property("text").toString(), text);
    if (size.isValid()) {
      // A widget has a fixed size when its minimum and maximum are equal, so both are compared.
      QCOMPARE(c->minimumSize(), size);
      QCOMPARE(c->maximumSize(), size);
    }
  }

  void initialState() {
    TestHome t;
    MainWindow w(t.services);
    QCOMPARE(w.windowTitle(), QStringLiteral("Quillbox 5 -> 7 Import Utility"));
    QCOMPARE(w.size(),
             QSize(692, 412));  // its place is chosen when it is shown (test_gui_geometry)
    QVERIFY(!w.windowIcon().isNull());
    auto* go = Child<QPushButton>(w, "cmdGo");
    QVERIFY(go->isEnabled());
    // As the default button, Go is also pressed by Enter.
    QVERIFY(go->isDefault());
    QVERIFY(!Child<QPushButton>(w, "cmdOk")->isEnabled());
    QVERIFY(Child<QPushButton>(w, "cmdOpenExportDir")->isHidden());
    QVERIFY(Child<QPushButton>(w, "cmdCancel")->isEnabled());
    auto* bar = Child<QProgressBar>(w, "ProgressBar1");
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    // The import path can be typed; the export file only chosen, shown on the window's background.
    QVERIFY(!Child<QLineEdit>(w, "txtQB5Path")->isReadOnly());
    auto* exportBox = Child<QLineEdit>(w, "txtXMLPath");
    QVERIFY(exportBox->isReadOnly());
    QCOMPARE(exportBox->palette().color(QPalette::Base), w.palette().color(QPalette::Window));
    auto* log = Child<QPlainTextEdit>(w, "txtLog");
    QVERIFY(!log->isReadOnly());
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(t.dialogs.messages.isEmpty());
  }

  void helpText() {
    TestHome t;
    MainWindow w(t.services);
    // A paragraph longer than a line is joined literals, in parentheses to say so.
    const QStringList expected = {
        ("Use this program to convert Quillbox 5 databases into an XML format that can be "
         "imported into Quillbox 7.1 or later."),
        "",
        ("Use the browse button to find your old database directory (the one that contains the "
         "short-term, long-term, etc.. folders)."),
        "",
        ("Then click GO: it writes the XML file named under Export File, and the log below tells "
         "what was converted. Open Export Directory then shows the folder that holds the file."),
        "",
        ("Now you can use the XML Import function (under the File menu) of Quillbox 7.1 (or "
         "later) to merge the data into your Quillbox 7 database."),
        "",
        ("Note that this program will not actually insert the data into Quillbox7. But it puts "
         "it into a format that Quillbox7 can easily import."),
        "",
        Q("Each run's details go into the import log \"" + t.home / "importlog.txt" + "\"."),
        "",
    };
    // A block is a paragraph, not a line on the screen, so the comparison does not depend on the
    // font or on the width of the box.
    QStringList lines;
    const QTextDocument* doc = Child<QPlainTextEdit>(w, "txtLog")->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines << b.text();
    QCOMPARE(lines, expected);
    // A paragraph longer than the box is wide wraps inside its one block.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Blocks count from 0 and an empty one follows each paragraph, so paragraph four is block 6.
    // The next check makes sure the number still points at that text.
    const QTextBlock longest = doc->findBlockByNumber(6);
    QVERIFY(longest.text().endsWith(QStringLiteral("Quillbox 7 database.")));
    QVERIFY(longest.layout()->lineCount() >= 2);
  }

  void importLogAndFormats() {
    TestHome t;
    MainWindow w(t.services);
    const std::string log = t.LogText();
    QVERIFY(log.find("## Log File In: " + (t.home / "importlog.txt") + "\r\n") !=
            std::string::npos);
    // The start-up entry has to be the very end of the log, so the tail of that length is
    // compared. The log must also be longer than the entry, as the header comes before it.
    const std::string entry = "03/03/2007 14:05:00:000,  4,  TfrmMain.FormCreate,Starting Up \r\n";
    QVERIFY2(log.size() > entry.size() && log.substr(log.size() - entry.size()) == entry,
             log.c_str());
    // The five names were registered first, in their order.
    const char* names[] = {"Rich Text Format",        "HTML Format",   "UniformResourceLocator",
                           "Clipboard Viewer Ignore", "Quillbox Ping", "A Later Name"};
    // Registering a known name gives back the number it already has. The five names must therefore
    // return 0xC000 to 0xC004, and the new sixth one the next free number, 0xC005; a different
    // order at start-up would shift them.
    std::uint32_t number = 0xC000;
    for (const char* name : names) QCOMPARE(t.formats.Register(name), number++);
  }

  void cannotOpenLog() {
    TestHome t;
    // The parent folders do not exist, so the log file cannot be created.
    t.services.model.logFileName = t.home / "no/such/folder/importlog.txt";
    MainWindow w(t.services);
    QCOMPARE(t.dialogs.messages, QStringList{"Cannot open log file"});
    QVERIFY(!Child<QLineEdit>(w, "txtXMLPath")->text().isEmpty());  // start-up went on
    // The log box ends in an empty line, so the import log's place is the block before the last.
    const QTextBlock place = Child<QPlainTextEdit>(w, "txtLog")->document()->lastBlock().previous();
    QCOMPARE(place.text(), Q("The import log \"" + t.services.model.logFileName +
                             "\" cannot be written; runs go on without it."));
  }

  void tabOrder() {
    TestHome t;
    MainWindow w(t.services);
    w.show();
    // Focus and Tab only work in the active window, so the walk must not start before the window
    // has become active.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Starts at the import path box and notes the focused control before each Tab, ten in all, so
    // both walks begin at the same place whatever had the focus before.
    const auto walk = [&w] {
      Child<QWidget>(w, "txtQB5Path")->setFocus();
      QStringList seen;
      for (int i = 0; i < 10; ++i) {
        seen << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      // Nine controls take the focus at first, so the tenth name is the first one again, which
      // shows that the order wraps round.
      return seen;
    };
    // Done is disabled, Open Export Directory and What was lost hidden: Tab passes them by, and
    // the log box always.
    QCOMPARE(walk(), (QStringList{"txtQB5Path", "cmdBrowseBackup", "cmdFindStores", "txtXMLPath",
                                  "cmdBrowseExport", "chkCheckExport", "cmdGo", "cmdCancel",
                                  "cmdAbout", "txtQB5Path"}));
    Child<QPushButton>(w, "cmdOk")->setEnabled(true);
    Child<QPushButton>(w, "cmdOpenExportDir")->setVisible(true);
    Child<QPushButton>(w, "cmdWhatWasLost")->setVisible(true);
    // With more controls to stop at, the ten steps now end at Done, before the order wraps.
    QCOMPARE(walk(), (QStringList{"txtQB5Path", "cmdBrowseBackup", "cmdFindStores", "txtXMLPath",
                                  "cmdBrowseExport", "chkCheckExport", "cmdWhatWasLost", "cmdGo",
                                  "cmdCancel", "cmdOk"}));
  }

  void arrangement() {
    TestHome t;
    MainWindow w(t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Both buttons are hidden at start-up; they are shown here so that their places can be
    // measured with the rest.
    Child<QPushButton>(w, "cmdOpenExportDir")->setVisible(true);
    Child<QPushButton>(w, "cmdWhatWasLost")->setVisible(true);
    // The client area of the old window at its outer size of 692 by 412.
    w.resize(684, 378);
    // The window system may carry out a resize later, so the size is waited for before any place
    // is read.
    QTRY_COMPARE(w.size(), QSize(684, 378));
    // Geometry is relative to the parent: the buttons in Panel1 have y 8 within the panel, not
    // within the window.
    const auto at = [&w](const char* name) { return Child<QWidget>(w, name)->geometry(); };
    // The boxes start at x 72, or after the labels where the platform's font makes them wider.
    const int labels = std::max(Child<QWidget>(w, "lblExport")->sizeHint().width(),
                                Child<QWidget>(w, "Label1")->sizeHint().width());
    // The labels start at x 8 and a gap of 4 follows them. A label 60 wide gives exactly 72; one
    // of 70 moves the boxes to 82.
    const int left = std::max(72, 8 + labels + 4);
    // The import path's box makes room for Find beside its Browse; the export box does not.
    QCOMPARE(at("txtQB5Path"), QRect(left, 8, 515 - left, 33));
    // The row is chained with gaps of 4: the box ends at 515, Browse runs from 519 to 593 and Find
    // from 597 to 671. The export box, with no Find in its row, ends at 593 instead.
    QCOMPARE(at("cmdBrowseBackup"), QRect(519, 10, 74, 31));
    QCOMPARE(at("cmdFindStores"), QRect(597, 10, 74, 31));
    QCOMPARE(at("lblStoreNote").topLeft(), QPoint(left, 41));
    QCOMPARE(at("txtXMLPath"), QRect(left, 56, 593 - left, 33));
    QCOMPARE(at("cmdBrowseExport"), QRect(597, 58, 74, 31));
    QCOMPARE(at("lblExport").topLeft(), QPoint(8, 8));
    QCOMPARE(at("Label1").topLeft(), QPoint(8, 56));
    QCOMPARE(at("StaticText1").topLeft(), QPoint(8, 89));
    // The log box starts below its label, which is at y 89, and never above 104: a label 15 high
    // gives 104, one of 20 gives 109.
    const int logTop = std::max(104, 89 + Child<QWidget>(w, "StaticText1")->sizeHint().height());
    // Below the log box, a row as high as a button, 4 above the bar: the check option at x 8,
    // What was lost at the right.
    QCOMPARE(at("txtLog"), QRect(6, logTop, 667, 287 - logTop));
    QCOMPARE(at("cmdWhatWasLost"), QRect(560, 291, 113, 25));
    QCOMPARE(at("chkCheckExport").x(), 8);
    // The two heights may differ by an odd number, and center() rounds to whole pixels, so one
    // pixel of difference is allowed.
    QVERIFY(std::abs(at("chkCheckExport").center().y() - at("cmdWhatWasLost").center().y()) <= 1);
    // The heights add up from the bottom: the panel's 41 ends at 378, the bar's 17 at 337, and 4
    // above the bar the button row runs from 291 to 316.
    QCOMPARE(at("ProgressBar1"), QRect(0, 320, 684, 17));
    QCOMPARE(at("Panel1"), QRect(0, 337, 684, 41));
    QCOMPARE(at("cmdGo"), QRect(8, 8, 81, 25));
    QCOMPARE(at("cmdCancel"), QRect(92, 8, 75, 25));
    QCOMPARE(at("cmdOk"), QRect(172, 8, 75, 25));
    QCOMPARE(at("cmdOpenExportDir"), QRect(272, 8, 161, 25));
    QCOMPARE(at("cmdAbout"), QRect(600, 8, 75, 25));

    // A larger window gives all the room to the log box.
    w.resize(684 + 300, 378 + 200);
    QTRY_COMPARE(w.size(), QSize(984, 578));
    // The box gains all 300 in width and all 200 in height: 667 becomes 967, and its lower edge
    // moves from 287 to 487. What is below it moves down by 200, controls at the right edge move
    // right by 300, and Go stays where it is.
    QCOMPARE(at("txtLog"), QRect(6, logTop, 967, 487 - logTop));
    QCOMPARE(at("cmdWhatWasLost"), QRect(860, 491, 113, 25));
    QCOMPARE(at("txtQB5Path"), QRect(left, 8, 815 - left, 33));
    QCOMPARE(at("cmdBrowseBackup"), QRect(819, 10, 74, 31));
    QCOMPARE(at("cmdFindStores"), QRect(897, 10, 74, 31));
    QCOMPARE(at("ProgressBar1"), QRect(0, 520, 984, 17));
    QCOMPARE(at("Panel1"), QRect(0, 537, 984, 41));
    QCOMPARE(at("cmdGo"), QRect(8, 8, 81, 25));
    QCOMPARE(at("cmdAbout"), QRect(900, 8, 75, 25));
  }

  void progressBarColours_data() {
    QTest::addColumn<QString>("palette");  // the desktop's at start-up, or one changed while open
    QTest::newRow("light") << "light";
    QTest::newRow("dark_at_start") << "dark_at_start";
    QTest::newRow("dark_later") << "dark_later";
  }

  // The bar takes its colours from the palette: the chunk in the highlight, the rest in the base
  // colour, inside a border of one pixel in the mid colour.
  void progressBarColours() {
    QFETCH(QString, palette);
    // Kept so that it can be put back: the palette belongs to the whole application and would
    // carry over into the next rows.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // Three colours that differ clearly from each other, so that one pixel tells which role
    // painted it.
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Highlight, QColor(200, 120, 0));
    dark.setColor(QPalette::Mid, QColor(90, 90, 90));
    const QPalette& shown = palette == "light" ? light : dark;
    // Set before the window exists, this tests the colours picked up at construction; the
    // dark_later row tests that an open window follows a change.
    if (palette == "dark_at_start") QApplication::setPalette(dark);
    TestHome t;
    MainWindow w(t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (palette == "dark_later") {
      QApplication::setPalette(dark);
      QCoreApplication::processEvents();  // a new palette reaches the widgets as an event
    }
    auto* bar = Child<QProgressBar>(w, "ProgressBar1");
    // At 50 the chunk covers the left half, so a quarter of the way across lies in the highlight
    // and three quarters in the base colour. On a bar 684 wide these are x 171 and x 513.
    bar->setValue(50);
    const QImage image = bar->grab().toImage();
    // Put back before the comparisons, because a failed QCOMPARE returns from the function at once
    // and would leave the dark palette set.
    QApplication::setPalette(light);
    const int y = image.height() / 2;
    QCOMPARE(image.pixel(image.width() / 4, y), shown.color(QPalette::Highlight).rgb());
    QCOMPARE(image.pixel(image.width() * 3 / 4, y), shown.color(QPalette::Base).rgb());
    // Column 0 must be border and column 1 already chunk, which fixes the border at one pixel with
    // no gap inside it.
    QCOMPARE(image.pixel(0, y), shown.color(QPalette::Mid).rgb());
    QCOMPARE(image.pixel(1, y), shown.color(QPalette::Highlight).rgb());
  }
};

// Makes the QApplication that widgets need and runs the tests. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(StartupTest)
#include "test_gui_startup.moc"

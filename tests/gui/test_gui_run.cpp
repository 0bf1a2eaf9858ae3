// Go in the window: a whole run on a sample store, the checks before it, Cancel and Escape during
// a run (each asks first), an error that escapes the run, the folders remembered after a run, and
// the window kept responsive while the store is read.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "fixtures/v5_writer.h"
#include "gui_fakes.h"
#include "sample_store.h"
#include "window/window_texts.h"

using namespace qb;
using namespace qb::gui;
using namespace qb::gui::testing;

namespace {

// The help text, the import log's place and an empty line.
constexpr int kFirstLineCount = static_cast<int>(std::size(window::kHelpParagraphs)) + 2;

// The log box's lines below the help text and the import log's place.
QStringList RunLines(MainWindow& w) {
  QStringList lines;
  const QTextDocument* doc = Child<QPlainTextEdit>(w, "txtLog")->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines << b.text();
  return lines.mid(kFirstLineCount);
}

// Elements below the root of an export file.
int ElementsBelowRoot(const std::string& xml) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < xml.size(); ++i) {
    if (xml[i] == '<' && std::isalpha(static_cast<unsigned char>(xml[i + 1]))) ++count;
  }
  return count - 1;
}

// A home with the sample store and the export file chosen through the two browse commands.
struct RunSetup {
  TestHome t;
  std::string store = t.home / "store";
  std::string exportFile = t.Documents() + "/Export.XML";
  SampleStore sample;

  RunSetup() {
    sample = WriteSampleStore(store + "/");
    t.dialogs.answerFolder = [this]() -> std::optional<QString> { return Q(store); };
    t.dialogs.answerSave = [this](const SaveFileRequest&) -> std::optional<QString> {
      return Q(exportFile);
    };
  }
  void Choose(MainWindow& w) {
    Child<QPushButton>(w, "cmdBrowseBackup")->click();
    Child<QPushButton>(w, "cmdBrowseExport")->click();
  }
};

// Shows the window and makes it the active one, as keys and the close box need.
bool ShowActive(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  return QTest::qWaitForWindowActive(&w);
}

}  // namespace

class RunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void fullRun() {
    RunSetup s;
    MainWindow w(s.t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    s.Choose(w);
    QCOMPARE(w.DataDirectory(), s.store + "/");
    auto* go = Child<QPushButton>(w, "cmdGo");

    bool goEnabledDuringRun = true, inProgress = false;
    DuringRun(w, [&] {
      goEnabledDuringRun = go->isEnabled();
      inProgress = w.RunInProgress();
      go->click();  // disabled: nothing happens
      w.Go();       // and a second run does not start inside the first
    });
    go->click();
    WaitForGo(w);

    QVERIFY(!goEnabledDuringRun);
    QVERIFY(inProgress);
    QVERIFY(!w.RunInProgress());
    QVERIFY(go->isEnabled());

    const std::string xml = fixtures::ReadAll(s.exportFile);
    QVERIFY(xml.rfind("<?xml", 0) == 0);
    QVERIFY(xml.find("<Quillbox_XML") != std::string::npos);
    const QStringList lines = RunLines(w);
    QVERIFY2(lines.size() > 7, qPrintable(lines.join('\n')));
    QCOMPARE(lines.count(QStringLiteral("Writing output file")), 1);
    QCOMPARE(
        lines.mid(lines.size() - 7),
        (QStringList{"Results: [6] clips loaded successfully, [0] clips skipped due to errors.",
                     "End of Import at 3/3/2007 14:05:00",
                     QStringLiteral("%1 Clips Processed").arg(ElementsBelowRoot(xml)),
                     "Writing output file", "0 XML Nodes Remaining", "Operation Completed",
                     Q("Exported 6 clips in 3 collections to \"" + s.exportFile + "\".")}));
    QVERIFY(lines.contains(QStringLiteral("Saving COLL [Recipes] to XML")));

    QCOMPARE(Child<QProgressBar>(w, "ProgressBar1")->value(), 100);  // full until the next run
    QVERIFY(Child<QPushButton>(w, "cmdOk")->isEnabled());
    QVERIFY(Child<QPushButton>(w, "cmdOpenExportDir")->isVisible());
    QVERIFY(s.t.dialogs.warnings.isEmpty() && s.t.dialogs.errors.isEmpty());
    const std::string log = s.t.LogText();
    QVERIFY(log.find(",  4,  TfrmMain.cmdGoClick,User Click \r\n") != std::string::npos);
    QVERIFY(log.find(",  4,  TfrmMain.cmdGoClick,Operation Completed\r\n") != std::string::npos);

    Child<QPushButton>(w, "cmdOpenExportDir")->click();
    QCOMPARE(s.t.dialogs.openedFolders, QStringList{Q(s.t.Documents() + "/")});

    // A second run starts from zero again and replaces the file.
    std::filesystem::resize_file(s.exportFile, 0);
    go->click();
    WaitForGo(w);
    const QStringList again = RunLines(w);
    QCOMPARE(again.count(QStringLiteral("Writing output file")), 2);
    QCOMPARE(again.mid(again.size() - 3),
             (QStringList{"0 XML Nodes Remaining", "Operation Completed",
                          Q("Exported 6 clips in 3 collections to \"" + s.exportFile + "\".")}));
    QCOMPARE(fixtures::ReadAll(s.exportFile).size(), xml.size());
  }

  void missingExportFolder() {
    RunSetup s;
    s.exportFile = s.t.home / "gone/Export.XML";
    MainWindow w(s.t.services);
    s.Choose(w);
    ClickGo(w);
    QCOMPARE(s.t.dialogs.warnings,
             QStringList{QString::fromStdString(
                 "The export folder \"" + s.t.home / "gone" +
                 "\" does not exist.  Select another path, then try again.")});
    QVERIFY(RunLines(w).isEmpty());
    QVERIFY(!Child<QPushButton>(w, "cmdOk")->isEnabled());
    QVERIFY(Child<QPushButton>(w, "cmdOpenExportDir")->isHidden());
    QVERIFY(s.t.LogText().find("User Click") == std::string::npos);
    QVERIFY(Child<QPushButton>(w, "cmdGo")->isEnabled());
  }

  void missingDataDirectory() {
    TestHome t;  // no setting: the data directory is empty
    MainWindow w(t.services);
    ClickGo(w);
    QCOMPARE(t.dialogs.warnings,
             QStringList{Q(
                 "No data directory was given, and none is saved (looked in \"" +
                 t.home / "user/.wine/user.reg" + "\" and \"" +
                 t.home / "user/.config/qb5to7/settings.reg" +
                 "\").  Select the folder that holds one folder per collection, then try again.")});
    QVERIFY(RunLines(w).isEmpty());
    QVERIFY(!Child<QPushButton>(w, "cmdOk")->isEnabled());
    QVERIFY(t.LogText().find(",  4,  TfrmMain.cmdGoClick,User Click \r\n") != std::string::npos);
  }

  void cancelBeforeTheSave() {
    RunSetup s;
    MainWindow w(s.t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    s.Choose(w);
    s.t.dialogs.answerQuestion = [](const QString&) { return true; };
    // The click is waiting when the run starts; the run lets it through while it reads the store.
    DuringRun(w, [&w] { Child<QPushButton>(w, "cmdCancel")->click(); });
    ClickGo(w);

    QCOMPARE(s.t.dialogs.questions, QStringList{QString::fromUtf8(window::kStopRunQuestion)});
    QVERIFY(w.State().cancelled);
    QVERIFY(!w.isVisible());  // Cancel closed the window
    QVERIFY(!std::filesystem::exists(s.exportFile));
    const QStringList lines = RunLines(w);
    QCOMPARE(lines.mid(lines.size() - 3),
             (QStringList{"Writing output file", "", "Operation Completed"}));
    QVERIFY(Child<QPushButton>(w, "cmdOk")->isEnabled());
    QVERIFY(!Child<QPushButton>(w, "cmdOpenExportDir")->isHidden());
    QVERIFY(s.t.LogText().find("TfrmMain.cmdGoClick,Operation Completed") != std::string::npos);
  }

  // Cancel, Escape and the close box during a run ask first; No lets the run go on to its file.
  void stopDeclined_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close_box") << "close";
  }

  void stopDeclined() {
    QFETCH(QString, how);
    RunSetup s;
    MainWindow w(s.t.services);
    QVERIFY(ShowActive(w));
    s.Choose(w);
    DuringRun(w, [&w, how] {
      if (how == "cancel") Child<QPushButton>(w, "cmdCancel")->click();
      if (how == "escape") QTest::keyClick(&w, Qt::Key_Escape);
      if (how == "close") w.close();
    });
    ClickGo(w);

    QCOMPARE(s.t.dialogs.questions, QStringList{QString::fromUtf8(window::kStopRunQuestion)});
    QVERIFY(!w.State().cancelled);
    QVERIFY(w.isVisible());
    QVERIFY(std::filesystem::exists(s.exportFile));
    const QStringList lines = RunLines(w);
    QCOMPARE(lines.mid(lines.size() - 2),
             (QStringList{"Operation Completed",
                          Q("Exported 6 clips in 3 collections to \"" + s.exportFile + "\".")}));
  }

  // Escape or the close box, answered Yes, stop the run as Cancel does: no file, the window closed.
  void stopConfirmed_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("close_box") << "close";
  }

  void stopConfirmed() {
    QFETCH(QString, how);
    RunSetup s;
    MainWindow w(s.t.services);
    QVERIFY(ShowActive(w));
    s.Choose(w);
    s.t.dialogs.answerQuestion = [](const QString&) { return true; };
    DuringRun(w, [&w, how] {
      if (how == "escape") QTest::keyClick(&w, Qt::Key_Escape);
      if (how == "close") w.close();
    });
    ClickGo(w);

    QCOMPARE(s.t.dialogs.questions.size(), 1);
    QVERIFY(w.State().cancelled);
    QVERIFY(!w.isVisible());
    QVERIFY(!std::filesystem::exists(s.exportFile));
  }

  // A written export leaves its data directory and export folder for the next start.
  void foldersRememberedAfterARun() {
    RunSetup s;
    const std::string exportFolder = s.t.home / "exports";
    std::filesystem::create_directories(exportFolder);
    s.exportFile = exportFolder + "/Mine.XML";
    {
      MainWindow w(s.t.services);
      s.Choose(w);
      ClickGo(w);
      QVERIFY(std::filesystem::exists(s.exportFile));
    }
    TestHome& t = s.t;
    t.services.model.findDataDirectory = [] { return platform::DataDirectorySetting{}; };
    MainWindow again(t.services);
    QCOMPARE(again.DataDirectory(), s.store + "/");
    QCOMPARE(Child<QLineEdit>(again, "txtQB5Path")->text().toStdString(), s.store + "/");
    QCOMPARE(again.SaveDialogInitialFolder(), exportFolder);
    QCOMPARE(again.ExportFile(), exportFolder + "/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML");
  }

  // A run that writes nothing leaves nothing remembered.
  void nothingRememberedWithoutAnExport() {
    RunSetup s;
    s.exportFile = s.t.home / "gone/Export.XML";
    {
      MainWindow w(s.t.services);
      s.Choose(w);
      ClickGo(w);
      QCOMPARE(s.t.dialogs.warnings.size(), 1);
    }
    MainWindow again(s.t.services);
    QCOMPARE(again.DataDirectory(), std::string());
    QCOMPARE(again.SaveDialogInitialFolder(), s.t.Documents());
  }

  void errorEscapingTheRun() {
    RunSetup s;
    s.exportFile =
        s.t.Documents() + "/" + std::string(300, 'x') + ".XML";  // a name too long to create
    MainWindow w(s.t.services);
    s.Choose(w);
    ClickGo(w);

    QCOMPARE(s.t.dialogs.errors.size(), 1);
    QVERIFY(!s.t.dialogs.errors[0].isEmpty());
    const QStringList lines = RunLines(w);
    QVERIFY(lines.contains(QStringLiteral("Writing output file")));
    QVERIFY(!lines.contains(QStringLiteral("Operation Completed")));
    QVERIFY(!Child<QPushButton>(w, "cmdOk")->isEnabled());
    QVERIFY(Child<QPushButton>(w, "cmdGo")->isEnabled());  // the program goes on
    QVERIFY(!w.RunInProgress());
  }

  // A folder without collection files, here one level too low: a warning box naming it and the
  // folder meant, no export file, and the window ready for the right folder.
  void noCollectionsInTheFolder() {
    RunSetup s;
    MainWindow w(s.t.services);
    s.Choose(w);
    auto* box = Child<QLineEdit>(w, "txtQB5Path");
    box->clear();
    QTest::keyClicks(box, Q(s.store + "/short-term"));
    ClickGo(w);
    QCOMPARE(
        s.t.dialogs.warnings,
        QStringList{
            Q("No collection files (_COLL.QB4) were found in the folders of the data directory \"" +
              s.store + "/short-term\", so no export file was written.  Did you mean \"" + s.store +
              "\"?")});
    QVERIFY(!std::filesystem::exists(s.exportFile));
    QVERIFY(!RunLines(w).contains(QStringLiteral("Operation Completed")));
    QVERIFY(!Child<QPushButton>(w, "cmdOk")->isEnabled());
    QVERIFY(Child<QPushButton>(w, "cmdOpenExportDir")->isHidden());
    QVERIFY(Child<QPushButton>(w, "cmdGo")->isEnabled());
    QCOMPARE(Child<QProgressBar>(w, "ProgressBar1")->value(), 0);

    // The folder meant, typed in its place, converts.
    box->clear();
    QTest::keyClicks(box, Q(s.store));
    ClickGo(w);
    QCOMPARE(s.t.dialogs.warnings.size(), 1);
    QVERIFY(std::filesystem::exists(s.exportFile));
  }

  // The box shows the default name that will be written, made free; after a run it shows the file
  // written, and the next run moves on, so no earlier export is replaced.
  void defaultNameMovesOnAfterARun() {
    RunSetup s;
    const std::string name = s.t.Documents() + "/Quillbox_5-7-Convert_OFFICE_2007-03-03_1405";
    fixtures::WriteFile(name + ".XML", std::string("an earlier export"));
    MainWindow w(s.t.services);
    auto* exportBox = Child<QLineEdit>(w, "txtXMLPath");
    QCOMPARE(exportBox->text(), Q(name + "_2.XML"));
    Child<QPushButton>(w, "cmdBrowseBackup")->click();  // the data directory only
    ClickGo(w);
    QCOMPARE(fixtures::ReadAll(name + ".XML"), std::string("an earlier export"));
    QVERIFY(fixtures::ReadAll(name + "_2.XML").find("<Quillbox_XML") != std::string::npos);
    QCOMPARE(RunLines(w).last(), Q("Exported 6 clips in 3 collections to \"" + name + "_2.XML\"."));
    QCOMPARE(exportBox->text(), Q(name + "_2.XML"));
    QCOMPARE(w.ExportFile(), name + "_2.XML");
    ClickGo(w);
    QVERIFY(fixtures::ReadAll(name + "_3.XML").find("<Quillbox_XML") != std::string::npos);
    QCOMPARE(exportBox->text(), Q(name + "_3.XML"));
  }

  // The bar, as the window shows it: the share of the store read, then of the nodes written, and
  // complete only once the export file is in place.
  void progressBarTellsTheTruth() {
    RunSetup s;
    MainWindow w(s.t.services);
    s.Choose(w);
    auto* bar = Child<QProgressBar>(w, "ProgressBar1");
    struct Seen {
      int value;
      bool writing;
      bool fileThere;
    };
    std::vector<Seen> seen;
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
      seen.push_back({value, RunLines(w).contains(QStringLiteral("Writing output file")),
                      std::filesystem::exists(s.exportFile)});
    });
    ClickGo(w);
    QVERIFY(std::filesystem::exists(s.exportFile));
    const auto firstWriting =
        std::find_if(seen.begin(), seen.end(), [](const Seen& x) { return x.writing; });
    QVERIFY(firstWriting != seen.begin() && firstWriting != seen.end());
    QVERIFY((firstWriting - 1)->value > 50);  // most of the store read before the writing begins
    QCOMPARE(firstWriting->value, 0);
    for (const Seen& x : seen) {
      if (x.value == 100) QVERIFY(x.fileThere);
      if (!x.fileThere) QVERIFY(x.value < 100);
    }
    QVERIFY(std::any_of(seen.begin(), seen.end(), [](const Seen& x) { return x.value == 100; }));
    QCOMPARE(bar->value(), 100);  // kept full after the run, until the next one starts
  }

  void walkLetsEventsThroughAtMostEvery100ms() {
    TestHome t;
    MainWindow w(t.services);
    window::WindowShell& shell = w.Model().Shell();
    auto* log = Child<QPlainTextEdit>(w, "txtLog");
    int handled = 0;
    const auto post = [&handled] { QTimer::singleShot(0, [&handled] { ++handled; }); };

    shell.BeginRun();
    post();
    shell.Progress(ProgressValues{});
    QCOMPARE(handled, 1);  // the first event of a run lets events through
    post();
    shell.Progress(ProgressValues{});
    shell.AppendLine("a line");
    QCOMPARE(handled, 1);  // too soon
    QThread::msleep(static_cast<unsigned long>(window::WindowShell::kBreathMs.count()) + 20);
    shell.AppendLine("another line");
    QCOMPARE(handled, 2);
    QCOMPARE(log->document()->lastBlock().text(), QStringLiteral("another line"));
    shell.ReplaceLastLine("replaced");
    QCOMPARE(log->document()->lastBlock().text(), QStringLiteral("replaced"));
    QCOMPARE(log->document()->lastBlock().previous().text(), QStringLiteral("a line"));

    shell.SetProgress(250);  // shown and read back as 100
    QCOMPARE(shell.Progress(), 100);
    QCOMPARE(Child<QProgressBar>(w, "ProgressBar1")->value(), 100);
    shell.SetProgress(-3);
    QCOMPARE(shell.Progress(), 0);
  }
};

QTEST_MAIN(RunTest)
#include "test_gui_run.moc"

// What was lost and the check of the export, in the Qt window: lost-clips.txt beside the import
// log after a run that lost something, the button and its dialog (its text, Open Folder, Close)
// pressed as a user does, the check option ticked by a click and by the keyboard and remembered in
// our settings file across a restart, and what the check tells in the log and in a warning.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>
#include <filesystem>

#include "fixtures/v5_writer.h"
#include "gui_fakes.h"
#include "sample_store.h"
#include "window/window_texts.h"

using namespace qb;
using namespace qb::gui;
using namespace qb::gui::testing;

namespace {

// A home with the sample store, a collection whose first clip loses an item (its image file is
// missing) and whose second is lost whole, and the export file chosen through the browse buttons.
struct LossSetup {
  TestHome t;
  std::string store = t.home / "store";
  std::string exportFile = t.Documents() + "/Export.XML";
  std::string report = t.home / "lost-clips.txt";  // beside the import log
  std::string settings = t.home / "user/.config/qb5to7/settings.reg";
  SampleStore sample;

  explicit LossSetup(bool lossy = true) {
    sample = WriteSampleStore(store + "/");
    if (lossy) AddLossyCollection();
    t.dialogs.answerFolder = [this]() -> std::optional<QString> { return Q(store); };
    t.dialogs.answerSave = [this](const SaveFileRequest&) -> std::optional<QString> {
      return Q(exportFile);
    };
  }
  void AddLossyCollection() const {
    fixtures::CollSpec lossy;
    lossy.title = "Lossy";
    fixtures::ItemSpec missingImage;
    missingImage.storageType = 1;
    lossy.clips = {fixtures::MakeClip(1, "Kept", {fixtures::TextItem("kept"), missingImage}, 0),
                   fixtures::MakeClip(2, "Gone", {missingImage}, 0)};
    fixtures::WriteCollection(store + "/Lossy/", lossy);
  }
  void Choose(MainWindow& w) const {
    Child<QPushButton>(w, "cmdBrowseBackup")->click();
    Child<QPushButton>(w, "cmdBrowseExport")->click();
  }
};

// The log box's last line.
QString LastLogLine(MainWindow& w) {
  return Child<QPlainTextEdit>(w, "txtLog")->document()->lastBlock().text();
}

QStringList LogLines(MainWindow& w) {
  QStringList lines;
  const QTextDocument* doc = Child<QPlainTextEdit>(w, "txtLog")->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines << b.text();
  return lines;
}

// The folder of the report and the import log, as it is opened.
QString HomeFolder(const TestHome& t) { return Q(t.home.Dir()); }

}  // namespace

class LossesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void whatWasLostShowsTheWholeReportAndOpensItsFolder() {
    LossSetup s;
    MainWindow w(s.t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* lost = Child<QPushButton>(w, "cmdWhatWasLost");
    QCOMPARE(lost->text(), QString::fromUtf8(window::kWhatWasLostText));
    QVERIFY(!lost->isVisible());
    s.Choose(w);
    QTest::mouseClick(Child<QPushButton>(w, "cmdGo"), Qt::LeftButton);
    WaitForGo(w);
    QVERIFY(std::filesystem::exists(s.exportFile));
    const QString report = Q(fixtures::ReadAll(s.report));
    QVERIFY2(report.startsWith("What was lost, 2 entries"), qPrintable(report));
    QVERIFY(report.contains("clip \"Gone\""));
    QVERIFY2(LastLogLine(w).endsWith(Q("\"" + s.report + "\" names each loss.")),
             qPrintable(LastLogLine(w)));
    QVERIFY(lost->isVisible());
    QVERIFY(lost->isEnabled());

    // The dialog: the line naming the file, the whole report read-only in a fixed-width font;
    // Open Folder opens the folder of the report and the log, and says so when nothing opens it;
    // Close closes it.
    QString intro, shown, title;
    QStringList buttons;
    bool readOnly = false, fixedPitch = false, closed = false;
    s.t.dialogs.onModal = [&](QDialog& dialog) {
      dialog.show();
      title = dialog.windowTitle();
      intro = Child<QLabel>(dialog, "lblLossIntro")->text();
      auto* text = Child<QPlainTextEdit>(dialog, "txtLossReport");
      shown = text->toPlainText();
      readOnly = text->isReadOnly();
      fixedPitch = QFontInfo(text->font()).fixedPitch();
      auto* open = Child<QPushButton>(dialog, "cmdOpenReportFolder");
      buttons << open->text() << Child<QPushButton>(dialog, "cmdCloseReport")->text();
      QTest::mouseClick(open, Qt::LeftButton);
      s.t.dialogs.folderOpens = false;
      QTest::mouseClick(open, Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(dialog, "cmdCloseReport"), Qt::LeftButton);
      closed = !dialog.isVisible();
    };
    QTest::mouseClick(lost, Qt::LeftButton);
    QCOMPARE(s.t.dialogs.modalShown, 1);
    QCOMPARE(title, QString::fromUtf8(window::kLossReportTitle));
    QCOMPARE(buttons, (QStringList{QString::fromUtf8(window::kOpenReportFolderText),
                                   QString::fromUtf8(window::kCloseReportText)}));
    QCOMPARE(intro, Q(std::string(window::kLossReportIntro) + "\"" + s.report + "\":"));
    QCOMPARE(shown, report);
    QVERIFY(readOnly);
    QVERIFY(fixedPitch);
    QVERIFY(closed);
    QCOMPARE(s.t.dialogs.openedFolders, (QStringList{HomeFolder(s.t), HomeFolder(s.t)}));
    QCOMPARE(s.t.dialogs.warnings, QStringList{Q(std::string(window::kCannotOpenReportFolder) +
                                                 "\"" + s.t.home.Dir() + "\".")});

    // The next run starts without the button; one that loses nothing removes the report.
    std::filesystem::remove_all(s.store + "/Lossy");
    QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(!std::filesystem::exists(s.report));
    WaitForGo(w);
    QVERIFY(!lost->isVisible());
  }

  void aReportThatCannotBeWrittenIsToldAndStillShown() {
    LossSetup s;
    std::filesystem::create_directories(s.t.home / ".lost-clips.txt.new/in-the-way");
    MainWindow w(s.t.services);
    s.Choose(w);
    ClickGo(w);
    QCOMPARE(s.t.dialogs.warnings.size(), 1);
    QVERIFY2(s.t.dialogs.warnings[0].startsWith(
                 Q(std::string(window::kCannotWriteLossReport) + "\"" + s.report + "\": ")),
             qPrintable(s.t.dialogs.warnings[0]));
    QString intro;
    s.t.dialogs.onModal = [&](QDialog& dialog) {
      intro = Child<QLabel>(dialog, "lblLossIntro")->text();
    };
    Child<QPushButton>(w, "cmdWhatWasLost")->click();
    QCOMPARE(intro, QString::fromUtf8(window::kLossReportNotWritten));
  }

  // Off at first; a click ticks it and our settings file keeps it; the next window starts with it
  // ticked; the space bar clears it again.
  void theCheckOptionIsRememberedAcrossARestart() {
    LossSetup s(false);
    {
      MainWindow w(s.t.services);
      w.show();
      QApplication::setActiveWindow(&w);
      QVERIFY(QTest::qWaitForWindowActive(&w));
      auto* box = Child<QCheckBox>(w, "chkCheckExport");
      QCOMPARE(box->text(), QString::fromUtf8(window::kCheckExportText));
      QVERIFY(!box->isChecked());
      QTest::mouseClick(box, Qt::LeftButton);
      QVERIFY(box->isChecked());
      QVERIFY(fixtures::ReadAll(s.settings).find("\"CheckExport\"=\"1\"") != std::string::npos);
    }
    MainWindow again(s.t.services);
    again.show();
    QApplication::setActiveWindow(&again);
    QVERIFY(QTest::qWaitForWindowActive(&again));
    auto* box = Child<QCheckBox>(again, "chkCheckExport");
    QVERIFY(box->isChecked());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(!box->isChecked());
    QVERIFY(!again.Model().CheckExport());
    QVERIFY(fixtures::ReadAll(s.settings).find("\"CheckExport\"=\"0\"") != std::string::npos);
  }

  void theCheckTellsVerifiedOrWhatDiffersAsAWarning_data() {
    QTest::addColumn<bool>("tamper");  // the file changed after it was written, before the check
    QTest::newRow("as_written") << false;
    QTest::newRow("changed") << true;
  }

  void theCheckTellsVerifiedOrWhatDiffersAsAWarning() {
    QFETCH(bool, tamper);
    LossSetup s(false);
    MainWindow w(s.t.services);
    s.Choose(w);
    QTest::mouseClick(Child<QCheckBox>(w, "chkCheckExport"), Qt::LeftButton);
    auto* log = Child<QPlainTextEdit>(w, "txtLog");
    bool tampered = false;
    connect(log, &QPlainTextEdit::textChanged, &w, [&] {
      if (!tamper || tampered || !LastLogLine(w).startsWith("Exported ")) return;
      tampered = true;
      std::string xml = fixtures::ReadAll(s.exportFile);
      const std::size_t at = xml.find('>', xml.find("<DATA")) + 1;
      xml[at] = xml[at] == 'A' ? 'B' : 'A';
      fixtures::WriteFileText(s.exportFile, xml);
    });
    ClickGo(w);
    const QStringList lines = LogLines(w);
    const qsizetype summary = lines.indexOf(QRegularExpression("^Exported .*"));
    QVERIFY(summary >= 0);
    if (!tamper) {
      // One text item in each clip of the sample store.
      const QString verified = QString("Verified: %1 collections, %2 clips, %2 items, 0 images")
                                   .arg(s.sample.collections)
                                   .arg(s.sample.clips);
      QCOMPARE(lines.mid(summary + 1), QStringList{verified});
      QVERIFY(s.t.dialogs.warnings.isEmpty());
      return;
    }
    QVERIFY(tampered);
    QCOMPARE(lines.value(summary + 1), QString("The export does not hold what was written:"));
    QVERIFY(lines.value(summary + 2).contains("differs from what was written"));
    QCOMPARE(s.t.dialogs.warnings, QStringList{lines.mid(summary + 1).join('\n')});
  }
};

QTEST_MAIN(LossesTest)
#include "test_gui_losses.moc"

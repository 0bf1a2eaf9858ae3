// The Qt window's side of knowing the store before converting: the line under the import path
// box after typing (counted off the window's thread), the window closed while it counts, the
// question before converting part of a store with its three buttons, and Find with its list.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>
#include <memory>

#include "gui_fakes.h"
#include "platform/fs.h"
#include "sample_store.h"
#include "window/window_texts.h"

using namespace qb;
using namespace qb::gui;
using namespace qb::gui::testing;

namespace {

QString LastLogLine(MainWindow& w) {
  return Child<QPlainTextEdit>(w, "txtLog")->document()->lastBlock().text();
}

// Types the path into the import path box as a user would, the box emptied first.
void TypePath(MainWindow& w, const std::string& path) {
  auto* box = Child<QLineEdit>(w, "txtQB5Path");
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, Q(path));
}

// The sample store in the test's home, and the export file chosen.
struct StoreSetup {
  TestHome t;
  std::string store = t.home / "user/clips";
  std::string exportFile = t.Documents() + "/Export.XML";
  SampleStore sample = WriteSampleStore(store + "/");

  StoreSetup() {
    t.dialogs.answerSave = [this](const SaveFileRequest&) -> std::optional<QString> {
      return Q(exportFile);
    };
  }
  QString Totals() const {
    return QStringLiteral("%1 collections, %2 clips, 0 images, ")
        .arg(sample.collections)
        .arg(sample.clips);
  }
};

}  // namespace

class StoreTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void typedPathShowsTheTotalsThenWhatIsWrong() {
    StoreSetup s;
    MainWindow w(s.t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* note = Child<QLabel>(w, "lblStoreNote");
    QCOMPARE(note->text(), QString());
    TypePath(w, s.store);
    QTRY_VERIFY2(note->text().startsWith(s.Totals()), qPrintable(note->text()));
    QCOMPARE(note->toolTip(), note->text());  // short: shown whole
    QTest::keyClicks(Child<QLineEdit>(w, "txtQB5Path"), QStringLiteral("x"));
    // The whole message in the tip; the line as much of it as the width holds.
    const QString gone = Q("The data directory \"" + s.store +
                           "x\" does not exist.  Select another path, then try again.");
    QTRY_COMPARE(note->toolTip(), gone);
    QVERIFY(note->text() == gone ||
            (note->text().endsWith(QChar(0x2026)) && gone.startsWith(note->text().chopped(1))));
    // Below the box, in the gap above the export row.
    const QRect box = Child<QLineEdit>(w, "txtQB5Path")->geometry();
    QCOMPARE(note->geometry().left(), box.left());
    QVERIFY(note->geometry().top() >= box.bottom());
    QVERIFY(note->geometry().bottom() < Child<QLineEdit>(w, "txtXMLPath")->geometry().top());
  }

  void closedWhileCountingNeitherHangsNorShowsLater() {
    StoreSetup s;
    {
      MainWindow w(s.t.services);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      TypePath(w, s.store);
      w.close();
    }  // gone before the count is done
    QTest::qWait(2 * static_cast<int>(window::kStoreNoteDelay.count()));
  }

  void partOfAStoreIsAskedAboutBeforeGo_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("wholeStore");
    QTest::newRow("whole_store") << "Whole store" << true << true;
    QTest::newRow("only_below") << "Only the collections below it" << true << false;
    QTest::newRow("cancel") << "Cancel" << false << false;
    QTest::newRow("escape") << "" << false << false;  // Escape answers Cancel
  }

  void partOfAStoreIsAskedAboutBeforeGo() {
    QFETCH(QString, button);
    QFETCH(bool, runs);
    QFETCH(bool, wholeStore);
    StoreSetup s;
    MainWindow w(s.t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Child<QPushButton>(w, "cmdBrowseExport")->click();
    const std::string part = s.store + "/long-term";
    TypePath(w, part);
    QString question;
    QStringList buttons;
    QString defaultButton;
    s.t.dialogs.onModal = [&](QDialog& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      QVERIFY(box != nullptr);
      question = box->text();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      defaultButton = box->defaultButton()->text();
      if (button.isEmpty()) {
        box->show();  // the box finds its Escape button when shown
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(box->clickedButton() != nullptr);
        QCOMPARE(box->clickedButton()->text(), QStringLiteral("Cancel"));
      }
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == button) QTest::mouseClick(b, Qt::LeftButton);
      }
    };
    auto* note = Child<QLabel>(w, "lblStoreNote");
    QTRY_VERIFY(note->text().startsWith(QStringLiteral("1 collection, 1 clip")));
    auto* go = Child<QPushButton>(w, "cmdGo");
    QTest::mouseClick(go, Qt::LeftButton);
    // Asked only once the folder is checked, off the window's thread: until then the line under
    // the path says so and Go is disabled.
    QCOMPARE(note->toolTip(), QString::fromUtf8(window::kCheckingPartOfStoreText));
    QVERIFY(!go->isEnabled());
    QVERIFY(question.isEmpty());
    QTest::mouseClick(go, Qt::LeftButton);  // disabled: nothing more
    WaitForGo(w);
    QVERIFY(go->isEnabled());
    // The line under the path is the store's again (the whole store's is counted anew).
    QTRY_VERIFY2(note->text().startsWith(wholeStore ? QStringLiteral("3 collections, 6 clips")
                                                    : QStringLiteral("1 collection, 1 clip")),
                 qPrintable(note->text()));
    QCOMPARE(question, Q("This folder is part of the store at \"" + s.store +
                         "\" (3 collections, 6 clips): its own collection is not read, and only "
                         "1 collection below it is converted (1 clip).  Convert the whole store?"));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Cancel", "Only the collections below it", "Whole store"}));
    QCOMPARE(defaultButton, QStringLiteral("Whole store"));
    QCOMPARE(platform::FileExists(s.exportFile), runs);
    QCOMPARE(Child<QLineEdit>(w, "txtQB5Path")->text(), Q(wholeStore ? s.store : part));
    if (!runs) return;
    const QString summary = LastLogLine(w);
    if (wholeStore) {
      QVERIFY2(summary.startsWith(QStringLiteral("Exported 6 clips in 3 collections")),
               qPrintable(summary));
    } else {
      QVERIFY2(summary.startsWith(QStringLiteral("Exported 1 clip in 1 collection")),
               qPrintable(summary));
      QVERIFY2(
          summary.endsWith(Q("  The data directory is part of the store at \"" + s.store + "\".")),
          qPrintable(summary));
    }
  }

  void findListsTheStoresAndThePickedOneIsTheImportPath() {
    StoreSetup s;
    MainWindow w(s.t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* find = Child<QPushButton>(w, "cmdFindStores");
    QCOMPARE(find->text(), QStringLiteral("&Find ..."));
    QString headline;
    QStringList lines;
    QString title;
    s.t.dialogs.onModal = [&](QDialog& dialog) {
      title = dialog.windowTitle();
      headline = Child<QLabel>(dialog, "pickListHeadline")->text();
      auto* list = Child<QListWidget>(dialog, "pickList");
      for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
      QCOMPARE(list->currentRow(), 0);
      auto* buttons = Child<QDialogButtonBox>(dialog, "pickListButtons");
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
    QTest::mouseClick(find, Qt::LeftButton);
    // Told at once, while the search runs off the window's thread.
    QVERIFY(!find->isEnabled());
    QVERIFY(Child<QLabel>(w, "lblStoreNote")
                ->toolTip()
                .startsWith(QStringLiteral("Searching for stores ... ")));
    QTRY_COMPARE(lines.size(), 1);
    QCOMPARE(title, QStringLiteral("Quillbox - Stores Found"));
    QCOMPARE(headline, QStringLiteral("1 store found:"));
    QVERIFY2(lines[0].startsWith(Q(s.store + "  3 collections, 6 clips, ")), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(QStringLiteral(", last changed ")), qPrintable(lines[0]));
    QCOMPARE(Child<QLineEdit>(w, "txtQB5Path")->text(), Q(s.store));
    QVERIFY(find->isEnabled());
    QTRY_VERIFY(Child<QLabel>(w, "lblStoreNote")->text().startsWith(s.Totals()));
  }

  void findWithNoStoreSaysSo() {
    TestHome t;
    MainWindow w(t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(Child<QPushButton>(w, "cmdFindStores"), Qt::LeftButton);
    QTRY_COMPARE(t.dialogs.messages,
                 QStringList{Q("No version-5 store was found in \"" + t.home / "user" + "\".")});
    QCOMPARE(t.dialogs.modalShown, 0);
  }
};

QTEST_MAIN(StoreTest)
#include "test_gui_store.moc"

// The window at a larger font or scale: every label's, button's and check box's text whole (the
// line under the import path box at its longest, cut to its width), every button inside the window
// and on the screen, at the size it opens with and at its least size. CTest runs this program at
// the default font, at 11 and 14 points (QB_FONT_POINTS) on a screen of 1280 by 800, and at scale 2
// on a screen of 1280 by 720.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "gui_fakes.h"

using namespace qb;
using namespace qb::gui;
using namespace qb::gui::testing;

namespace {

QRect InWindow(const QWidget& w, const QWidget& child) {
  return QRect(child.mapTo(&w, QPoint(0, 0)), child.size());
}

// Every text whole, every button inside the window and the screen's available area.
void CheckWhole(const QWidget& w) {
  const QRect screen = w.screen()->availableGeometry();
  QVERIFY(screen.contains(w.frameGeometry()));
  for (const QLabel* l : w.findChildren<QLabel*>()) {
    if (!l->isVisible()) continue;
    const QByteArray name = l->objectName().toLatin1();
    QVERIFY2(l->width() >= l->sizeHint().width(), name);
    QVERIFY2(l->height() >= l->sizeHint().height(), name);
    QVERIFY2(w.rect().contains(InWindow(w, *l)), name);
  }
  for (QPushButton* b : w.findChildren<QPushButton*>()) {
    if (!b->isVisible()) continue;
    const QByteArray name = b->objectName().toLatin1();
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.rect = b->rect();
    const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    QVERIFY2(contents.width() >= text.width(), name + " " + QByteArray::number(contents.width()) +
                                                   " < " + QByteArray::number(text.width()));
    QVERIFY2(contents.height() >= text.height(), name);
    QVERIFY2(w.rect().contains(InWindow(w, *b)), name);
    QVERIFY2(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())), name);
  }
  for (const QCheckBox* c : w.findChildren<QCheckBox*>()) {
    const QByteArray name = c->objectName().toLatin1();
    QVERIFY2(c->width() >= c->sizeHint().width(), name);
    QVERIFY2(c->height() >= c->sizeHint().height(), name);
    QVERIFY2(w.rect().contains(InWindow(w, *c)), name);
  }
  for (const QLineEdit* box : w.findChildren<QLineEdit*>()) {
    QVERIFY2(box->height() >= box->sizeHint().height(), box->objectName().toLatin1());
  }
}

}  // namespace

class FontsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    const QByteArray points = qgetenv("QB_FONT_POINTS");
    if (!points.isEmpty()) {
      QFont font = QApplication::font();
      font.setPointSize(points.toInt());
      QApplication::setFont(font);
    }
  }

  void everyTextWholeAndEveryButtonOnScreen() {
    TestHome t;
    MainWindow w(t.services);
    Child<QPushButton>(w, "cmdOpenExportDir")->setVisible(true);  // as after a run
    Child<QPushButton>(w, "cmdWhatWasLost")->setVisible(true);    // that lost something
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The line under the import path box at its longest: a folder that is gone, named in full.
    std::string gone = t.home / "gone";
    while (gone.size() < 160) gone += "/a folder that is not there";
    auto* box = Child<QLineEdit>(w, "txtQB5Path");
    box->setFocus();
    QTest::keyClicks(box, Q(gone));
    auto* note = Child<QLabel>(w, "lblStoreNote");
    QTRY_VERIFY(note->toolTip().contains(QStringLiteral("does not exist")));
    QVERIFY(note->text().endsWith(QChar(0x2026)));  // cut to its width, whole in its tip
    CheckWhole(w);
    if (QTest::currentTestFailed()) return;
    w.resize(w.minimumSize());
    QTRY_COMPARE(w.size(), w.minimumSize());
    CheckWhole(w);
  }
};

QTEST_MAIN(FontsTest)
#include "test_gui_fonts.moc"

// Where the window opens on a screen of 1280 by 800 pixels, at 1x, 2x and 4x scaling
// (QT_SCALE_FACTOR; CTest runs this program once for each): centred, never larger than the
// screen's available area, every control inside it where there is room for them.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "gui_fakes.h"

using namespace qb;
using namespace qb::gui;
using namespace qb::gui::testing;

class GeometryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void opensCentredWithinTheScreen() {
    TestHome t;
    MainWindow w(t.services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QScreen* screen = w.screen();
    const qreal scale = screen->devicePixelRatio();
    // The screen of the configuration file, in device-independent pixels (rounded).
    QVERIFY(qAbs(screen->size().width() * scale - 1280) < scale);
    QVERIFY(qAbs(screen->size().height() * scale - 800) < scale);
    const QRect available = screen->availableGeometry();
    const QRect outer = w.frameGeometry();

    if (qFuzzyCompare(scale, 1.0)) {
      QCOMPARE(outer, QRect(294, 194, 692, 412));  // the design size, in the middle
    } else if (qFuzzyCompare(scale, 2.0)) {
      QCOMPARE(outer, QRect(0, 0, 640, 400));  // 692 by 412 would not fit in 640 by 400
    } else if (qFuzzyCompare(scale, 4.0)) {
      QCOMPARE(outer, available);  // narrower than the buttons need: the window still fits
    } else {
      QFAIL("run at QT_SCALE_FACTOR 1, 2 or 4");
    }
    QVERIFY(available.contains(outer));
    if (qFuzzyCompare(scale, 4.0)) return;  // the controls need more room than there is
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      const QRect inWindow(b->mapTo(&w, QPoint(0, 0)), b->size());
      QVERIFY2(w.rect().contains(inWindow), qPrintable(b->objectName()));
    }
  }
};

QTEST_MAIN(GeometryTest)
#include "test_gui_geometry.moc"

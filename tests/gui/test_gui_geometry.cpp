// Where the window opens on a screen of 1280 by 800 pixels, at 1x and at 2x scaling
// (QT_SCALE_FACTOR; CTest runs this program once for each): centred, never larger than the
// screen's available area, every control inside it.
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
    QCOMPARE(screen->size() * screen->devicePixelRatio(), QSize(1280, 800));
    const QRect available = screen->availableGeometry();
    const QRect outer = w.frameGeometry();

    const qreal scale = screen->devicePixelRatio();
    if (qFuzzyCompare(scale, 1.0)) {
      QCOMPARE(outer, QRect(294, 194, 692, 412));  // the design size, in the middle
    } else if (qFuzzyCompare(scale, 2.0)) {
      QCOMPARE(outer, QRect(0, 0, 640, 400));  // 692 by 412 would not fit in 640 by 400
    } else {
      QFAIL("run at QT_SCALE_FACTOR 1 or 2");
    }
    QVERIFY(available.contains(outer));
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      const QRect inWindow(b->mapTo(&w, QPoint(0, 0)), b->size());
      QVERIFY2(w.rect().contains(inWindow), qPrintable(b->objectName()));
    }
  }
};

QTEST_MAIN(GeometryTest)
#include "test_gui_geometry.moc"

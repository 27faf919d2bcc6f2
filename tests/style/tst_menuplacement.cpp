#include "menuplacement.h"

#include <QtTest>

// Where pull-down menus open inside the dock's bubble.
class TestMenuPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("position");
        // The area is 300 × 400 at the origin; the gap is 4.
        QTest::newRow("below, trailing edges aligned") << QRectF(250, 50, 30, 20) << QSizeF(120, 80) << QPointF(160, 74);
        QTest::newRow("no room below: above") << QRectF(250, 350, 30, 20) << QSizeF(120, 80) << QPointF(160, 266);
        QTest::newRow("room neither below nor above: bottom of the area")
            << QRectF(250, 150, 30, 20) << QSizeF(120, 300) << QPointF(160, 100);
        QTest::newRow("taller than the area: its top") << QRectF(250, 150, 30, 20) << QSizeF(120, 500)
                                                       << QPointF(160, 0);
        QTest::newRow("wider than the room to the left: the leading edge")
            << QRectF(20, 50, 30, 20) << QSizeF(120, 80) << QPointF(0, 74);
        QTest::newRow("button past the trailing edge: kept inside") << QRectF(290, 50, 30, 20) << QSizeF(120, 80)
                                                                    << QPointF(180, 74);
    }

    void placement()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, position);
        QCOMPARE(menuPosition(anchor, size, QRectF(0, 0, 300, 400), 4), position);
    }
};

QTEST_APPLESS_MAIN(TestMenuPlacement)
#include "tst_menuplacement.moc"

/*
 * Checks the rules behind the dock's look and keys without showing a window: what a key press
 * does, and the outlines of the strip and of the bubble with its arrow. The outlines are probed
 * with points just inside and just outside an expected edge, which pins the edge down between
 * them. The tests share no state, and each table slot fills the rows that its namesake runs
 * through.
 */
#include "dockpanelrules.h"
#include "dockshapes.h"
#include "testhome.h"

class TestDockGeometry : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the precedence: Escape acts only inside the dock, a field being edited gets it
    // before an open popup does, and a popup closes before the dock.
    void escape_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inDock");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("popupOpen");
        QTest::addColumn<EscapeAction>("action");
        QTest::newRow("escape in the dock") << int(Qt::Key_Escape) << true << false << false << EscapeAction::closeDock;
        QTest::newRow("escape with a menu open") << int(Qt::Key_Escape) << true << false << true << EscapeAction::closePopup;
        QTest::newRow("escape while a field is edited") << int(Qt::Key_Escape) << true << true << false << EscapeAction::passOn;
        QTest::newRow("escape in a field of an open picker") << int(Qt::Key_Escape) << true << true << true << EscapeAction::passOn;
        QTest::newRow("escape in another window") << int(Qt::Key_Escape) << false << false << true << EscapeAction::passOn;
        QTest::newRow("another key") << int(Qt::Key_Q) << true << false << true << EscapeAction::passOn;
    }

    void escape()
    {
        QFETCH(int, key);
        QFETCH(bool, inDock);
        QFETCH(bool, editing);
        QFETCH(bool, popupOpen);
        QTEST(escapeAction(key, inDock, editing, popupOpen), "action");
    }

    void dockShape()
    {
        const QPainterPath path = DockShape::path(QRectF(0, 0, 66, 300), 22);
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 66, 300));
        // The right edge runs the full height; the flares are thin near it.
        QVERIFY(path.contains(QPointF(65.8, 5)));
        QVERIFY(!path.contains(QPointF(65, 5)));
        QVERIFY(path.contains(QPointF(65.8, 295)));
        // The flare widens towards the body: 5 from the end it is narrower than 1, at 10 it covers
        // x 65 but not yet x 60.
        QVERIFY(path.contains(QPointF(65, 10)));
        QVERIFY(!path.contains(QPointF(60, 10)));
        // The body runs from 18 to 282.
        QVERIFY(!path.contains(QPointF(33, 17)));
        QVERIFY(path.contains(QPointF(33, 19)));
        QVERIFY(path.contains(QPointF(33, 281)));
        QVERIFY(!path.contains(QPointF(33, 283)));
        // Rounded left corners of radius 22.
        QVERIFY(!path.contains(QPointF(1, 19)));
        // The corner ends at 18 + 22 = 40, where the straight left edge begins.
        QVERIFY(path.contains(QPointF(1, 18 + 22)));
        QVERIFY(!path.contains(QPointF(1, 281)));
        QVERIFY(path.contains(QPointF(22, 19)));
    }

    void bubbleArrow_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<qreal>("arrowY");
        QTest::addColumn<qreal>("expected");
        // The arrow's centre keeps 24 from both ends of the rectangle: 10 is raised to 24, and 190
        // is lowered to 200 - 24 = 176.
        QTest::newRow("above the corner") << QRectF(0, 0, 300, 200) << 10.0 << 24.0;
        QTest::newRow("below the corner") << QRectF(0, 0, 300, 200) << 190.0 << 176.0;
        QTest::newRow("within the edge") << QRectF(0, 0, 300, 200) << 100.0 << 100.0;
        // The two limits cross here, and the lower end wins: 30 - 24 = 6, not 24.
        QTest::newRow("body too short") << QRectF(0, 0, 300, 30) << 0.0 << 6.0;
        // The result is in the rectangle's own coordinates: 50 + 24 = 74.
        QTest::newRow("offset rectangle") << QRectF(10, 50, 300, 200) << 10.0 << 74.0;
    }

    void bubbleArrow()
    {
        QFETCH(QRectF, rect);
        QFETCH(qreal, arrowY);
        QFETCH(qreal, expected);
        QCOMPARE(BubbleShape::arrowCenter(rect, arrowY, 16), expected);
    }

    void bubbleShape()
    {
        const QRectF rect(0, 0, 300, 200);
        // The arrow takes 9 of the width on the right: 300 - 9 = 291.
        QCOMPARE(BubbleShape::body(rect), QRectF(0, 0, 291, 200));
        // The requested 10 is too near the corner, so the arrow is drawn at 24.
        const QPainterPath path = BubbleShape::path(rect, 10, 16);
        QCOMPARE(path.boundingRect().right(), 300.0);
        QCOMPARE(path.boundingRect().height(), 200.0);
        QVERIFY(path.contains(QPointF(290.5, 100)));
        QVERIFY(!path.contains(QPointF(292, 100)));
        // The arrow sits at 24, 18 high at its base, its tip on the right edge.
        QVERIFY(path.contains(QPointF(295, 24)));
        QVERIFY(path.contains(QPointF(299.5, 24)));
        // The arrow narrows towards its tip: it is 9 high on each side at its base at 291, but
        // less at 295.
        QVERIFY(!path.contains(QPointF(295, 24 + 9)));
        QVERIFY(!path.contains(QPointF(295, 100)));
        // Rounded body corners.
        QVERIFY(!path.contains(QPointF(1, 1)));
        // The corner's radius is 16, so the top edge is straight from here on.
        QVERIFY(path.contains(QPointF(16, 1)));
    }
};

QUOTARING_TEST_MAIN(TestDockGeometry)
#include "tst_dockgeometry.moc"

#include "bubbleplacement.h"
#include "dockshapes.h"

#include <QTest>

using DockPlacement::Edge;

Q_DECLARE_METATYPE(DockPlacement::Edge)

class TestBubblePlacement : public QObject
{
    Q_OBJECT

private slots:
    // Every page in every panel: monitors 800 and 1080 high, with and without a
    // 48 px panel at their bottom, the strip from either edge, the chosen item
    // from the first ring down to the Projects tool, pages from short to
    // taller than any screen.
    void staysInsideThePanel_data()
    {
        QTest::addColumn<Edge>("edge");
        QTest::addColumn<bool>("followsItem");
        QTest::addColumn<qreal>("panelHeight");
        QTest::addColumn<qreal>("centre");
        QTest::addColumn<qreal>("pageHeight");
        for (const int screen : {800, 1080}) {
            for (const int bottomPanel : {0, 48}) {
                const qreal panel = screen - bottomPanel;
                const QList<std::pair<const char *, qreal>> items = {
                    {"first ring", 54}, {"middle ring", panel / 2}, {"last ring", panel - 203}, {"projects", panel - 105}};
                for (const auto &[item, centre] : items) {
                    for (const qreal page : {120.0, 450.0, 700.0, 1200.0}) {
                        for (const Edge edge : {Edge::top, Edge::bottom}) {
                            for (const bool main : {true, false}) {
                                QTest::addRow("%d%s, from the %s, %s, page %d%s", screen,
                                              bottomPanel ? " with a bottom panel" : "",
                                              edge == Edge::top ? "top" : "bottom", item, int(page),
                                              main ? "" : ", not main")
                                    << edge << main << panel << centre << page;
                            }
                        }
                    }
                }
            }
        }
    }

    void staysInsideThePanel()
    {
        QFETCH(Edge, edge);
        QFETCH(bool, followsItem);
        QFETCH(qreal, panelHeight);
        QFETCH(qreal, centre);
        QFETCH(qreal, pageHeight);
        const auto placed = BubblePlacement::place({edge, followsItem, centre, panelHeight, pageHeight});
        // As tall as its page while there is room; a taller page scrolls.
        QCOMPARE(placed.height, std::min(pageHeight, panelHeight - 34));
        QVERIFY2(placed.top >= 10, qPrintable(QString::number(placed.top)));
        // Room below for the shadow when it hangs from the top.
        const qreal bottomMargin = edge == Edge::top ? 24 : 10;
        QVERIFY2(placed.top + placed.height <= panelHeight - bottomMargin,
                 qPrintable(QString::number(placed.top + placed.height)));
        const qreal drawnArrow = BubbleShape::arrowCenter(QRectF(0, 0, 300, placed.height), placed.arrowY, 16);
        if (followsItem) {
            // The arrow points at its item, also when the bubble had to move.
            QCOMPARE(placed.top + drawnArrow, centre);
        } else {
            QCOMPARE(placed.arrowY, centre - placed.top);
        }
    }

    // Where it fits, the bubble hangs as before: the arrow 28 below its top
    // beside the item (from the bottom: 28 above its bottom), other pages from
    // the top; it moves only as far as it must.
    void movesOnlyAsFarAsItMust_data()
    {
        QTest::addColumn<Edge>("edge");
        QTest::addColumn<bool>("followsItem");
        QTest::addColumn<qreal>("centre");
        QTest::addColumn<qreal>("pageHeight");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("arrowY");
        QTest::newRow("ring at 150") << Edge::top << true << 150.0 << 300.0 << 122.0 << 28.0;
        QTest::newRow("ring near the top") << Edge::top << true << 30.0 << 300.0 << 10.0 << 20.0;
        QTest::newRow("ring low, page fits below it") << Edge::top << true << 600.0 << 150.0 << 572.0 << 28.0;
        QTest::newRow("ring low, page moves up") << Edge::top << true << 600.0 << 400.0 << 376.0 << 224.0;
        QTest::newRow("projects low, page taller than the screen")
            << Edge::top << true << 695.0 << 1200.0 << 10.0 << 685.0;
        QTest::newRow("settings page from the top") << Edge::top << false << 695.0 << 400.0 << 10.0 << 685.0;
        QTest::newRow("from the bottom, beside its ring") << Edge::bottom << true << 500.0 << 300.0 << 228.0 << 272.0;
        QTest::newRow("from the bottom, ring high up") << Edge::bottom << true << 100.0 << 300.0 << 10.0 << 90.0;
    }

    void movesOnlyAsFarAsItMust()
    {
        QFETCH(Edge, edge);
        QFETCH(bool, followsItem);
        QFETCH(qreal, centre);
        QFETCH(qreal, pageHeight);
        const auto placed = BubblePlacement::place({edge, followsItem, centre, 800, pageHeight});
        QTEST(placed.top, "top");
        QTEST(placed.arrowY, "arrowY");
    }

    void beforeTheStripReports()
    {
        const auto top = BubblePlacement::place({Edge::top, true, std::nullopt, 800, 300});
        QCOMPARE(top.top, 10.0);
        QCOMPARE(top.arrowY, 28.0);
        const auto bottom = BubblePlacement::place({Edge::bottom, true, std::nullopt, 800, 300});
        QCOMPARE(bottom.top, 490.0);
        QCOMPARE(bottom.arrowY, 272.0);
    }
};

QTEST_GUILESS_MAIN(TestBubblePlacement)
#include "tst_bubbleplacement.moc"

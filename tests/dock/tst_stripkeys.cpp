#include "stripkeys.h"

#include <QTest>

// Where the arrow keys, Home and End lead along the strip's rings and tools.
class TestStripKeys : public QObject
{
    Q_OBJECT

private slots:
    void keysLeadAlongTheStrip_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("here");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("target");

        // Three rings, then Projects and Settings.
        QTest::newRow("down to the next ring") << int(Qt::Key_Down) << 0 << 5 << 1;
        QTest::newRow("right as down") << int(Qt::Key_Right) << 1 << 5 << 2;
        QTest::newRow("down from the last ring to the first tool") << int(Qt::Key_Down) << 2 << 5 << 3;
        QTest::newRow("down from the last tool round to the first ring") << int(Qt::Key_Down) << 4 << 5 << 0;
        QTest::newRow("up from the first tool to the last ring") << int(Qt::Key_Up) << 3 << 5 << 2;
        QTest::newRow("left as up") << int(Qt::Key_Left) << 2 << 5 << 1;
        QTest::newRow("up from the first ring round to the last tool") << int(Qt::Key_Up) << 0 << 5 << 4;
        QTest::newRow("home") << int(Qt::Key_Home) << 3 << 5 << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 1 << 5 << 4;
        // No accounts: Add, Projects and Settings.
        QTest::newRow("tools only, down") << int(Qt::Key_Down) << 0 << 3 << 1;
        QTest::newRow("tools only, up round") << int(Qt::Key_Up) << 0 << 3 << 2;
        QTest::newRow("one item, down stays") << int(Qt::Key_Down) << 0 << 1 << 0;
        QTest::newRow("one item, up stays") << int(Qt::Key_Up) << 0 << 1 << 0;
        // The keyboard not yet on an item of the strip.
        QTest::newRow("from outside, down to the first") << int(Qt::Key_Down) << -1 << 5 << 0;
        QTest::newRow("from outside, up to the last") << int(Qt::Key_Up) << -1 << 5 << 4;
        QTest::newRow("from past the end, down to the first") << int(Qt::Key_Down) << 7 << 5 << 0;
        // Keys the strip leaves to others.
        QTest::newRow("tab") << int(Qt::Key_Tab) << 1 << 5 << -1;
        QTest::newRow("return") << int(Qt::Key_Return) << 1 << 5 << -1;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 1 << 5 << -1;
        QTest::newRow("empty strip") << int(Qt::Key_Down) << -1 << 0 << -1;
    }

    void keysLeadAlongTheStrip()
    {
        QFETCH(int, key);
        QFETCH(int, here);
        QFETCH(int, count);
        QFETCH(int, target);
        QCOMPARE(StripKeys().target(key, here, count), target);
    }
};

QTEST_GUILESS_MAIN(TestStripKeys)
#include "tst_stripkeys.moc"

#include "piecedaxis.h"

#include <QTest>

using Runs = QList<std::pair<int, int>>;
using Segments = QList<PiecedAxis::Segment>;

namespace {

QString describe(const Segments &segments)
{
    QStringList parts;
    for (const auto &segment : segments)
        parts << QStringLiteral("%1+%2>%3").arg(segment.from).arg(segment.size).arg(segment.length);
    return parts.join(' ');
}

}

class TestPiecedAxis : public QObject
{
    Q_OBJECT

private slots:
    // Segments are written "first line of the copy + lines taken > lines drawn".
    void cuts_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<int>("reach");
        QTest::addColumn<QString>("segments");
        QTest::addColumn<int>("shortLength");

        QTest::newRow("no runs") << 50 << Runs{} << 0 << "0+50>50" << 50;
        QTest::newRow("one run, sharp") << 100 << Runs{{20, 80}} << 0 << "0+20>20 20+1>60 21+20>20" << 41;
        // A blur that reaches 3 lines: 7 lines of the run stay, the middle one stretched.
        QTest::newRow("one run, blurred") << 100 << Runs{{20, 80}} << 3 << "0+23>23 23+1>54 24+23>23" << 47;
        QTest::newRow("run too short to cut") << 100 << Runs{{20, 27}} << 3 << "0+100>100" << 100;
        QTest::newRow("two runs") << 200 << Runs{{20, 80}, {120, 180}} << 2
                                  << "0+22>22 22+1>56 23+44>44 67+1>56 68+22>22" << 90;
        QTest::newRow("run past the end is cut at the end") << 60 << Runs{{10, 90}} << 0 << "0+10>10 10+1>50" << 11;
        QTest::newRow("empty run") << 60 << Runs{{30, 20}} << 0 << "0+60>60" << 60;
    }

    void cuts()
    {
        QFETCH(int, length);
        QFETCH(Runs, runs);
        QFETCH(int, reach);
        QFETCH(QString, segments);
        QFETCH(int, shortLength);

        const PiecedAxis axis(length, runs, reach);
        QCOMPARE(describe(axis.segments()), segments);
        QCOMPARE(axis.shortLength(), shortLength);
        int drawn = 0, taken = 0;
        for (const auto &segment : axis.segments()) {
            QCOMPARE(segment.from, taken);
            taken += segment.size;
            drawn += segment.length;
        }
        QCOMPARE(taken, shortLength);
        QCOMPARE(drawn, length);
    }

    // A line after a run sits in the copy as many lines earlier as the run lost.
    void removedBefore()
    {
        const PiecedAxis axis(200, {{20, 80}, {120, 180}}, 2);
        QCOMPARE(axis.removedBefore(10), 0);
        QCOMPARE(axis.removedBefore(100), 55);
        QCOMPARE(axis.removedBefore(190), 110);
    }
};

QTEST_APPLESS_MAIN(TestPiecedAxis)
#include "tst_piecedaxis.moc"

#include "roundedrectpath.h"

#include <QTest>

class TestRoundedRectPath : public QObject
{
    Q_OBJECT

private slots:
    void outline_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QString>("path");
        QTest::newRow("card") << QRectF(0, 0, 100, 40) << 12.0
                              << "M12,0 H88 A12,12 0 0 1 100,12 V28 A12,12 0 0 1 88,40 H12 A12,12 0 0 1 0,28 V12 "
                                 "A12,12 0 0 1 12,0 Z";
        QTest::newRow("border inside the edge")
            << QRectF(0.25, 0.25, 99.5, 39.5) << 11.75
            << "M12,0.25 H88 A11.75,11.75 0 0 1 99.75,12 V28 A11.75,11.75 0 0 1 88,39.75 H12 A11.75,11.75 0 0 1 "
               "0.25,28 V12 A11.75,11.75 0 0 1 12,0.25 Z";
        QTest::newRow("radius held to half the shorter side")
            << QRectF(0, 0, 100, 10) << 12.0
            << "M5,0 H95 A5,5 0 0 1 100,5 V5 A5,5 0 0 1 95,10 H5 A5,5 0 0 1 0,5 V5 A5,5 0 0 1 5,0 Z";
        QTest::newRow("no negative radius")
            << QRectF(0, 0, 10, 10) << -3.0
            << "M0,0 H10 A0,0 0 0 1 10,0 V10 A0,0 0 0 1 10,10 H0 A0,0 0 0 1 0,10 V0 A0,0 0 0 1 0,0 Z";
        QTest::newRow("empty") << QRectF(0, 0, 0, 40) << 12.0 << QString();
        QTest::newRow("negative size") << QRectF(0, 0, 100, -4) << 12.0 << QString();
    }

    void outline()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, radius);
        QFETCH(QString, path);
        QCOMPARE(roundedRectPath(rect, radius), path);
    }
};

QTEST_APPLESS_MAIN(TestRoundedRectPath)

#include "tst_roundedrectpath.moc"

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

    // The bands of a card drawn one per row: each side runs unbroken from
    // band to band, and only the first and last band have corners.
    void band_data()
    {
        QTest::addColumn<bool>("openTop");
        QTest::addColumn<bool>("openBottom");
        QTest::addColumn<QString>("path");
        QTest::newRow("first") << false << true
                               << "M12,0 H88 A12,12 0 0 1 100,12 V20 M0,20 V12 A12,12 0 0 1 12,0";
        QTest::newRow("between") << true << true << "M100,0 V20 M0,20 V0";
        QTest::newRow("last") << true << false
                              << "M100,0 V8 A12,12 0 0 1 88,20 H12 A12,12 0 0 1 0,8 V0";
        QTest::newRow("the only one") << false << false
                                      << "M10,0 H90 A10,10 0 0 1 100,10 V10 A10,10 0 0 1 90,20 H10 A10,10 0 0 1 "
                                         "0,10 V10 A10,10 0 0 1 10,0 Z";
    }

    void band()
    {
        QFETCH(bool, openTop);
        QFETCH(bool, openBottom);
        QFETCH(QString, path);
        QCOMPARE(roundedRectPath(QRectF(0, 0, 100, 20), 12, openTop, openBottom), path);
    }
};

QTEST_APPLESS_MAIN(TestRoundedRectPath)

#include "tst_roundedrectpath.moc"

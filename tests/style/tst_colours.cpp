#include "colours.h"
#include "testhome.h"

#include <QSet>

class TestColours : public QObject
{
    Q_OBJECT

private slots:
    void stableHash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("A") << "A" << 65;
        QTest::newRow("ABC") << "ABC" << 198;
        QTest::newRow("wraps to zero") << QString(9973, QChar(1)) << 0;
        QTest::newRow("wraps past the modulus") << QString(9975, QChar(1)) << 2;
        // One scalar outside the BMP counts once, not as its two UTF-16 halves.
        QTest::newRow("scalar beyond the BMP") << QString::fromUcs4(U"\U0001F600") << 128512 % 9973;
        QTest::newRow("upper-case zero UUID") << "00000000-0000-0000-0000-000000000000" << 1716;
    }

    void stableHash()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(::stableHash(text), expected);
    }

    void accountColourComesFromTheCanonicalIdText_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("paletteIndex");
        // 32 × '0' + 4 × '-' = 1716, 1716 mod 7 = 1.
        QTest::newRow("zeros") << "00000000-0000-0000-0000-000000000000" << 1;
        // 32 × 'F' + 4 × '-' = 2420, 2420 mod 7 = 5: the lower-case text hashes as upper case.
        QTest::newRow("lower-case input") << "ffffffff-ffff-ffff-ffff-ffffffffffff" << 5;
    }

    void accountColourComesFromTheCanonicalIdText()
    {
        QFETCH(QString, id);
        QFETCH(int, paletteIndex);
        QCOMPARE(accountColor(QUuid::fromString(id)), accountPalette().at(paletteIndex));
    }

    void paletteHasSevenDistinctColours()
    {
        const QList<QColor> &palette = accountPalette();
        QCOMPARE(palette.size(), 7);
        QSet<QRgb> distinct;
        for (const QColor &colour : palette)
            distinct.insert(colour.rgba());
        QCOMPARE(distinct.size(), 7);
    }

    void usageThresholdsUseTheUnroundedValue_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("0") << 0.0 << statusGreen();
        QTest::newRow("59.99") << 59.99 << statusGreen();
        QTest::newRow("60") << 60.0 << statusOrange();
        QTest::newRow("84.99") << 84.99 << statusOrange();
        QTest::newRow("85") << 85.0 << statusRed();
        QTest::newRow("150") << 150.0 << statusRed();
    }

    void usageThresholdsUseTheUnroundedValue()
    {
        QFETCH(double, percent);
        QFETCH(QColor, expected);
        QCOMPARE(usageColor(percent), expected);
    }

    // A text field's edge shows on the bubble and on the lightest card in it.
    void theFieldBorderStandsOutFromTheCard()
    {
        QVERIFY(contrastRatio(fieldBorder(), lightestSurface()) >= controlEdgeContrast);
        QVERIFY(contrastRatio(fieldBorder(), bubbleFill()) >= controlEdgeContrast);
    }

    void fadedMultipliesTheOpacity()
    {
        const QColor half = faded(QColor(10, 20, 30, 128), 0.5);
        QCOMPARE(half.rgb(), QColor(10, 20, 30).rgb());
        QCOMPARE(half.alpha(), 64);
    }
};

QUOTARING_TEST_MAIN(TestColours)
#include "tst_colours.moc"

#include "symbols.h"
#include "testhome.h"

#include <QApplication>
#include <QFont>
#include <QRawFont>

class TestSymbols : public QObject
{
    Q_OBJECT

private slots:
    void everyNameHasAGlyphInTheEmbeddedFont()
    {
        const QString family = Symbols::fontFamily();
        QCOMPARE(family, QStringLiteral("Material Design Icons"));
        QFont font(family);
        font.setPixelSize(24);
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), family);

        const QStringList names = Symbols::names();
        QVERIFY(names.contains("gauge.medium"));
        QVERIFY(names.contains("folder.fill"));
        for (const QString &name : names) {
            const QString glyph = Symbols::glyph(name);
            QVERIFY2(!glyph.isEmpty(), qPrintable(name));
            QVERIFY2(raw.supportsCharacter(glyph.toUcs4().first()), qPrintable(name));
        }
    }

    void unknownNameHasNoGlyph()
    {
        QVERIFY(Symbols::glyph("no.such.symbol").isEmpty());
        QVERIFY(Symbols::glyph("").isEmpty());
    }
};

QUOTARING_GUI_TEST_MAIN(TestSymbols)
#include "tst_symbols.moc"

#include "hotkey.h"
#include "hotkeysetting.h"
#include "settings.h"
#include "testhome.h"

#include <QApplication>

class TestHotKeySetting : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void setting_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: never written
        QTest::addColumn<bool>("enabled");
        QTest::newRow("never written") << QVariant() << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("text") << QVariant(QStringLiteral("false")) << true;
        QTest::newRow("number 0") << QVariant(0) << false;
        QTest::newRow("number 1") << QVariant(1) << true;
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("x")}) << true;
    }

    void setting()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, enabled);
        if (stored.isValid()) {
            Settings settings;
            settings.setRawValue(QStringLiteral("hotkeyEnabled"), stored);
            settings.sync();
        }
        QCOMPARE(hotkeyEnabled(), enabled);
    }

    void withoutX11RegistrationFails()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        bool ran = false;
        QVERIFY(!HotKey::create(controlOptionT, [&] { ran = true; }));
        QVERIFY(!ran);
    }
};

QUOTARING_GUI_TEST_MAIN(TestHotKeySetting)
#include "tst_hotkeysetting.moc"

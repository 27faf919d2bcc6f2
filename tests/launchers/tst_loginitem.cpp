#include "desktopentry.h"
#include "loginitem.h"
#include "testhome.h"

#include <QDir>
#include <QFileInfo>

class TestLoginItem : public QObject
{
    Q_OBJECT

    QString autostart() const { return testHome().configHome() + "/autostart"; }
    QString entry() const { return autostart() + "/quotaring.desktop"; }

private slots:
    void init()
    {
        testHome().reset();
        QFile::remove(autostart());
        QDir(autostart()).removeRecursively();
    }

    void enableWritesAnEntryThatStartsThisProgram()
    {
        QVERIFY(!launchAtLoginEnabled());
        QVERIFY(!setLaunchAtLogin(true));
        QVERIFY(launchAtLoginEnabled());
        const QByteArray contents = readFile(entry());
        QVERIFY(contents.startsWith("[Desktop Entry]\n"));
        QVERIFY(contents.contains("\nType=Application\n"));
        QVERIFY(contents.contains("\nName=Quotaring\n"));
        QVERIFY(contents.contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));

        QVERIFY(!setLaunchAtLogin(true));
        QVERIFY(launchAtLoginEnabled());
    }

    void disableRemovesTheEntry()
    {
        QVERIFY(!setLaunchAtLogin(false));
        QVERIFY(!setLaunchAtLogin(true));
        QVERIFY(!setLaunchAtLogin(false));
        QVERIFY(!QFileInfo::exists(entry()));
        QVERIFY(!launchAtLoginEnabled());
    }

    void hiddenEntryCountsAsOff_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nName=Quotaring\nHidden=true\n") << false;
        QTest::newRow("hidden, spaced") << QByteArray("[Desktop Entry]\nHidden = true\n") << false;
        QTest::newRow("not hidden") << QByteArray("[Desktop Entry]\nHidden=false\n") << true;
        QTest::newRow("hidden in another group")
            << QByteArray("[Desktop Entry]\nName=Q\n[Desktop Action x]\nHidden=true\n") << true;
        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nExec=quotaring\n") << true;
    }

    void hiddenEntryCountsAsOff()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, enabled);
        writeFile(entry(), contents);
        QCOMPARE(launchAtLoginEnabled(), enabled);
        QCOMPARE(isHiddenEntry(contents), !enabled);
    }

    void enablingReplacesAHiddenEntry()
    {
        writeFile(entry(), "[Desktop Entry]\nHidden=true\n");
        QVERIFY(!setLaunchAtLogin(true));
        QVERIFY(launchAtLoginEnabled());
    }

    void failuresReachTheCaller()
    {
        writeFile(autostart(), "a file where the folder belongs");
        const auto enabled = setLaunchAtLogin(true);
        QVERIFY(enabled);
        QVERIFY(!enabled->description.isEmpty());
        QVERIFY(!launchAtLoginEnabled());

        QFile::remove(autostart());
        writeFile(entry() + "/inside", "a folder where the entry belongs");
        const auto disabled = setLaunchAtLogin(false);
        QVERIFY(disabled);
        QVERIFY(!disabled->description.isEmpty());
    }

    void execLineQuoting_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("exec");
        QTest::newRow("plain") << "/usr/bin/quotaring" << QByteArray("Exec=\"/usr/bin/quotaring\"");
        QTest::newRow("space") << "/opt/My Apps/quotaring" << QByteArray("Exec=\"/opt/My Apps/quotaring\"");
        // A literal backslash takes four: doubled for the Exec quoting, doubled again for the file.
        QTest::newRow("reserved characters")
            << "/a\"b`c$d\\e%f/q" << QByteArray("Exec=\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f/q\"");
        QTest::newRow("line break") << "/a\nb/q" << QByteArray("Exec=\"/a\\nb/q\"");
        QTest::newRow("non-ASCII") << "/opt/Zoë/q" << QString("Exec=\"/opt/Zoë/q\"").toUtf8();
    }

    void execLineQuoting()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, exec);
        const QList<QByteArray> lines = autostartEntry(program).split('\n');
        QVERIFY2(lines.contains(exec), autostartEntry(program).constData());
    }
};

QUOTARING_TEST_MAIN(TestLoginItem)
#include "tst_loginitem.moc"

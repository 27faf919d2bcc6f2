#include "desktopentry.h"
#include "loginitem.h"
#include "testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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

    // Only an entry that is switched on and starts this very program counts as on.
    void entryStates_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("enabled");
        const QByteArray app = QCoreApplication::applicationFilePath().toUtf8();
        const QByteArray exec = "Exec=\"" + app + "\"\n";
        QTest::newRow("hidden") << "[Desktop Entry]\nName=Quotaring\nHidden=true\n" + exec << false;
        QTest::newRow("hidden, spaced") << "[Desktop Entry]\nHidden = true\n" + exec << false;
        QTest::newRow("not hidden") << "[Desktop Entry]\nHidden=false\n" + exec << true;
        QTest::newRow("hidden in another group")
            << "[Desktop Entry]\n" + exec + "[Desktop Action x]\nHidden=true\n" << true;
        QTest::newRow("switched off in GNOME") << "[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=false\n" << false;
        QTest::newRow("switched on in GNOME") << "[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=true\n" << true;
        QTest::newRow("switched off in MATE") << "[Desktop Entry]\n" + exec + "X-MATE-Autostart-enabled=false\n" << false;
        QTest::newRow("switched on in MATE") << "[Desktop Entry]\n" + exec + "X-MATE-Autostart-enabled=true\n" << true;
        QTest::newRow("plain, unquoted, with an argument") << "[Desktop Entry]\nExec=" + app + " --x\n" << true;
        QTest::newRow("another program") << QByteArray("[Desktop Entry]\nExec=/usr/bin/quotaring\n") << false;
        QTest::newRow("only a name") << QByteArray("[Desktop Entry]\nExec=quotaring\n") << false;
        QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nName=Quotaring\n") << false;
        QTest::newRow("Exec in another group") << "[Desktop Entry]\nName=Q\n[Desktop Action x]\n" + exec << false;
    }

    void entryStates()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, enabled);
        writeFile(entry(), contents);
        QCOMPARE(launchAtLoginEnabled(), enabled);
        QCOMPARE(startsProgram(contents, QCoreApplication::applicationFilePath()), enabled);
    }

    void enablingReplacesAnEntryThatIsOff_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nHidden=true\n");
        QTest::newRow("switched off in GNOME")
            << "[Desktop Entry]\nExec=" + QCoreApplication::applicationFilePath().toUtf8()
                   + "\nX-GNOME-Autostart-enabled=false\n";
        QTest::newRow("another program") << QByteArray("[Desktop Entry]\nExec=/opt/old/quotaring\n");
    }

    void enablingReplacesAnEntryThatIsOff()
    {
        QFETCH(QByteArray, contents);
        writeFile(entry(), contents);
        QVERIFY(!launchAtLoginEnabled());
        QVERIFY(!setLaunchAtLogin(true));
        QVERIFY(launchAtLoginEnabled());
        QCOMPARE(readFile(entry()), autostartEntry(QCoreApplication::applicationFilePath()).value());
    }

    // A program path with "%" cannot be named so that GLib and systemd find
    // the program: refused with a reason, and nothing is written.
    void aPercentSignIsRefused()
    {
        QVERIFY(!autostartEntry("/opt/100%/quotaring"));
        const auto refused = setLaunchAtLogin(true, "/opt/100%/quotaring");
        QVERIFY(refused);
        QCOMPARE(refused->description, QStringLiteral("The desktop cannot start a program whose path contains "
                                                      "\u201C%\u201D; move Quotaring to another folder."));
        QVERIFY(!QFileInfo::exists(entry()));
    }

    // GLib starts the program the entry names, and systemd's autostart
    // generator makes a unit of it, for every odd character a path may hold.
    void desktopsStartTheEntry_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "apps";
        QTest::newRow("space") << "My Apps";
        QTest::newRow("quotes") << "it's \"here\"";
        QTest::newRow("dollar and backtick") << "$HOME `id`";
        QTest::newRow("non-ASCII") << "Zoë";
    }

    void desktopsStartTheEntry()
    {
        QFETCH(QString, folder);
        const QString program = testHome().home() + "/" + folder + "/quotaring";
        const QString ran = testHome().home() + "/ran";
        writeScript(program, "#!/bin/sh\necho started > \"$HOME/ran\"\n");
        QVERIFY(!setLaunchAtLogin(true, program));
        QVERIFY(launchAtLoginEnabled(program));

        const QString gio = QStandardPaths::findExecutable("gio");
        if (!gio.isEmpty()) {
            QFile::remove(ran);
            QProcess launch;
            launch.start(gio, {"launch", entry()});
            QVERIFY(launch.waitForFinished(30000));
            QCOMPARE(launch.exitCode(), 0);
            QTRY_COMPARE(readFile(ran), QByteArray("started\n"));
        }

        const QString generator = "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";
        if (QFileInfo(generator).isExecutable()) {
            QTemporaryDir units;
            QProcess generate;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("XDG_CONFIG_DIRS", units.filePath("none"));
            generate.setProcessEnvironment(environment);
            generate.start(generator, {units.path(), units.path(), units.path()});
            QVERIFY(generate.waitForFinished(30000));
            const QByteArray unit = readFile(units.filePath("app-quotaring@autostart.service"));
            QVERIFY2(unit.contains("\nExecStart="), generate.readAllStandardError().constData());
        }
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
            << "/a\"b`c$d\\e/q" << QByteArray("Exec=\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e/q\"");
        QTest::newRow("line break") << "/a\nb/q" << QByteArray("Exec=\"/a\\nb/q\"");
        QTest::newRow("non-ASCII") << "/opt/Zoë/q" << QString("Exec=\"/opt/Zoë/q\"").toUtf8();
    }

    void execLineQuoting()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, exec);
        const QByteArray contents = autostartEntry(program).value();
        QVERIFY2(contents.split('\n').contains(exec), contents.constData());
        QVERIFY(startsProgram(contents, program));
    }
};

QUOTARING_TEST_MAIN(TestLoginItem)
#include "tst_loginitem.moc"

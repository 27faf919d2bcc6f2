#include "displaycheck.h"
#include "testhome.h"
#include "testpaths.h"
#include "xvfbserver.h"

#include <QProcess>
#include <QTemporaryDir>

using Environment = QList<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(std::optional<QString>)

// Which Qt platform the app asks for, and that it starts in a session whose
// chosen platform cannot start.
class TestDisplayCheck : public QObject
{
    Q_OBJECT

    QString m_display;

public:
    explicit TestDisplayCheck(const QString &display) : m_display(display) {}

private slots:
    void platform_data()
    {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<std::optional<QString>>("platform");
        QTest::addColumn<bool>("error");
        const std::pair<QString, QString> x11{"DISPLAY", ":0"};
        const std::pair<QString, QString> wayland{"WAYLAND_DISPLAY", "wayland-0"};
        const auto asked = [](const char *platform) { return std::pair<QString, QString>{"QT_QPA_PLATFORM", platform}; };
        QTest::newRow("X11") << Environment{x11} << std::optional<QString>("xcb") << false;
        QTest::newRow("XWayland beside Wayland") << Environment{x11, wayland} << std::optional<QString>("xcb") << false;
        QTest::newRow("Wayland alone") << Environment{wayland} << std::optional<QString>() << false;
        QTest::newRow("no display") << Environment{} << std::optional<QString>() << true;
        QTest::newRow("Wayland asked for, X11 there") << Environment{x11, wayland, asked("wayland")}
                                                      << std::optional<QString>("wayland;xcb") << false;
        QTest::newRow("Wayland asked for, no X11") << Environment{wayland, asked("wayland")}
                                                   << std::optional<QString>() << false;
        QTest::newRow("X11 asked for") << Environment{x11, asked("xcb")} << std::optional<QString>() << false;
        QTest::newRow("a list that holds X11") << Environment{x11, wayland, asked("wayland;xcb:nograb")}
                                               << std::optional<QString>() << false;
        QTest::newRow("a list without X11") << Environment{x11, asked("wayland-egl;wayland")}
                                            << std::optional<QString>("wayland-egl;wayland;xcb") << false;
        QTest::newRow("offscreen asked for") << Environment{x11, asked("offscreen")}
                                             << std::optional<QString>("offscreen;xcb") << false;
    }

    void platform()
    {
        QFETCH(Environment, environment);
        QProcessEnvironment given;
        for (const auto &[name, value] : environment)
            given.insert(name, value);
        const DisplayChoice choice = chooseDisplay(given);
        QTEST(choice.platform, "platform");
        QTEST(choice.error.has_value(), "error");
    }

    void startsWhenTheChosenPlatformCannot_data()
    {
        QTest::addColumn<QString>("platform");
        // Qt's Wayland plugin, installed or not, finds no compositor here.
        QTest::newRow("Wayland") << "wayland";
        QTest::newRow("a missing plugin") << "quotaring-missing-platform";
    }

    void startsWhenTheChosenPlatformCannot()
    {
        QFETCH(QString, platform);
        if (m_display.isEmpty())
            QSKIP("no Xvfb");
        testHome().reset();
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        environment.insert("QT_QPA_PLATFORM", platform);
        environment.insert("WAYLAND_DISPLAY", "quotaring-no-compositor");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(TestPaths::appBinary(), {});
        QVERIFY(app.waitForStarted());
        // Said once the application runs: this X server has no tray.
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += app.readAllStandardError()).contains("no system tray found")
                                     || app.state() == QProcess::NotRunning,
                                 60000);
        QVERIFY2(app.state() == QProcess::Running, errors.constData());
        app.terminate();
        QVERIFY(app.waitForFinished(10000));
    }
};

int main(int argc, char *argv[])
{
    testHome();
    XvfbServer xvfb;
    const bool started = xvfb.start();
    QCoreApplication app(argc, argv);
    TestDisplayCheck test(started ? xvfb.display() : QString());
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_displaycheck.moc"

#pragma once

#include <QProcess>
#include <QString>

// What every private X server of the tests shares: the display it reports
// on its standard output once it accepts clients (-displayfd 1), and its end.
namespace XServerProcess {
// The display name, such as ":3"; empty when none arrives in time.
QString waitForDisplay(QProcess &server, int milliseconds);
void stop(QProcess &server);
}

// A private X server for one test executable. Xvfb picks a free display
// itself and reports it once it accepts clients, so parallel tests never
// collide. Start it before the application object so Qt can connect to it.
class XvfbServer
{
public:
    ~XvfbServer();

    // False when Xvfb is missing or does not come up in time.
    bool start(const QString &screen = QStringLiteral("640x480x24"));
    // The display name, such as ":3"; empty until started.
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

// A test main that runs the test object on its own Xvfb when one starts; the
// test object gets the display name (empty without one) and decides to skip.
#define QUOTARING_X11_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        testHome();                                                                                          \
        XvfbServer xvfb;                                                                                     \
        if (xvfb.start()) {                                                                                  \
            qputenv("DISPLAY", xvfb.display().toLatin1());                                                   \
            qputenv("QT_QPA_PLATFORM", "xcb");                                                               \
        }                                                                                                    \
        QApplication app(argc, argv);                                                                        \
        TestObject test(xvfb.display());                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

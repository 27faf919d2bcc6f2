#include "dockfixture.h"
#include "testhome.h"
#include "xorgdummyserver.h"

#include <QApplication>
#include <QProcess>
#include <QQuickView>
#include <QScreen>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Two monitors at different heights, the left one primary, the right one
// bigger and scaled twice as much: Qt's pixels have another origin and ratio
// on each.
const QRect leftMonitor(0, 360, 1920, 1080);
const QRect rightMonitor(1920, 0, 2880, 1620);
// Other test programs may keep the machine busy.
constexpr int generousWait = 30000;

// xrandr's arguments that turn the output on with the mode.
QStringList outputArguments(const QString &output, const QRect &area)
{
    const QString mode = QStringLiteral("%1x%2").arg(area.width()).arg(area.height());
    return {"--output", output, "--mode", mode, "--pos", QStringLiteral("%1x%2").arg(area.x()).arg(area.y())};
}

bool xrandr(const QString &display, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    process.setProcessEnvironment(environment);
    process.start("xrandr", arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The dummy driver knows no mode of the second monitor's size: one is added,
// and the second output may take the first one's size too.
bool setUpMonitors(const QString &display)
{
    return xrandr(display, {"--newmode", "2880x1620", "400", "2880", "2900", "2920", "2940", "1620", "1625", "1630", "1640"})
           && xrandr(display, {"--addmode", "DUMMY1", "2880x1620"}) && xrandr(display, {"--addmode", "DUMMY1", "1920x1080"})
           && xrandr(display, outputArguments("DUMMY0", leftMonitor) + QStringList{"--primary"}
                                  + outputArguments("DUMMY1", rightMonitor));
}

// Another program's connection to the X server: it reads where a window is
// and moves it, as a window manager does.
class OtherClient
{
public:
    explicit OtherClient(const QString &display) : m_c(xcb_connect(display.toLatin1().constData(), nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_c); }

    QRect geometry(xcb_window_t window)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> where(
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, window, root, 0, 0), nullptr),
            &std::free);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr), &std::free);
        return where && size ? QRect(where->dst_x, where->dst_y, size->width, size->height) : QRect();
    }

    void move(xcb_window_t window, const QPoint &to)
    {
        const uint32_t values[] = {uint32_t(to.x()), uint32_t(to.y())};
        xcb_configure_window(m_c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

private:
    xcb_connection_t *m_c;
};

}

// The dock on a real X server with two monitors of their own scale: it lands
// at the right edge of the monitor it was asked for, in the X server's pixels,
// keeps there when moved, follows the monitor a Wayland compositor puts it on,
// and closes when that monitor goes away or changes.
class TestDockMonitors : public QObject
{
    Q_OBJECT

    QString m_display;
    std::unique_ptr<DockFixture> m_fixture;

    QScreen *screenNamed(const QString &name) const
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->name() == name)
                return screen;
        }
        return nullptr;
    }

    xcb_window_t dockWindow() const { return xcb_window_t(m_fixture->dock->panel()->winId()); }

public:
    explicit TestDockMonitors(const QString &display) : m_display(display) {}

private slots:
    void initTestCase()
    {
        if (m_display.isEmpty())
            QSKIP("no Xorg with the dummy driver, or no xrandr");
        QTRY_VERIFY_WITH_TIMEOUT(screenNamed("DUMMY1"), generousWait);
        QCOMPARE(screenNamed("DUMMY1")->devicePixelRatio(), 2.0);
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    }

    void init()
    {
        StoreFixture::resetHome();
        m_fixture = std::make_unique<DockFixture>();
        QVERIFY(m_fixture->make({StoreFixture::account("Work", "W", ".claude-work")}, 0));
    }

    void cleanup() { m_fixture.reset(); }

    void landsAtTheRightEdgeOfItsMonitorAndKeepsThereWhenMoved()
    {
        QScreen *right = screenNamed("DUMMY1");
        OtherClient other(m_display);
        m_fixture->dock->show(right, right->geometry().topRight() + QPoint(-20, 10));
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->dock->panel(), generousWait));
        const QRect atEdge(rightMonitor.right() + 1 - 960, 0, 960, 1620);
        QTRY_COMPARE_WITH_TIMEOUT(other.geometry(dockWindow()), atEdge, generousWait);

        // A window manager that puts the dock elsewhere on the monitor is
        // asked once more, the first time since the dock showed; when it
        // moves it again, the dock keeps that place, its height cut to end
        // inside the monitor. Each move is to a new place: Qt reads only the
        // last of the moves that reach it together. On a slow server the
        // dock's own first placement may already have taken the one more
        // request: then the first move is kept.
        const QRect firstKept(2400, 200, 960, 1420);
        other.move(dockWindow(), firstKept.topLeft());
        QTRY_VERIFY_WITH_TIMEOUT(other.geometry(dockWindow()) == atEdge || other.geometry(dockWindow()) == firstKept,
                                 generousWait);
        if (other.geometry(dockWindow()) == atEdge) {
            const QRect kept(2600, 200, 960, 1420);
            other.move(dockWindow(), kept.topLeft());
            QTRY_COMPARE_WITH_TIMEOUT(other.geometry(dockWindow()), kept, generousWait);
        }
        QVERIFY(m_fixture->dock->isShown());
        m_fixture->dock->close();

        QScreen *left = screenNamed("DUMMY0");
        m_fixture->dock->show(left);
        QTRY_COMPARE_WITH_TIMEOUT(other.geometry(dockWindow()), QRect(leftMonitor.right() + 1 - 480, 360, 480, 1080), generousWait);
    }

    // A Wayland compositor puts an X11 window on the output it chooses (sway:
    // the focused one), which X11 cannot tell the app beforehand: the dock
    // asked for the left monitor fits itself to the right one it was put on,
    // as high as that monitor, instead of being asked back to the left.
    void underACompositorFitsToTheMonitorItWasPutOn()
    {
        m_fixture.reset();
        m_fixture = std::make_unique<DockFixture>();
        qputenv("WAYLAND_DISPLAY", "wayland-test");
        const bool made = m_fixture->make({StoreFixture::account("Work", "W", ".claude-work")}, 0);
        qunsetenv("WAYLAND_DISPLAY");
        QVERIFY(made);
        OtherClient other(m_display);
        m_fixture->dock->show(screenNamed("DUMMY0"));
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->dock->panel(), generousWait));
        QTRY_COMPARE_WITH_TIMEOUT(other.geometry(dockWindow()), QRect(leftMonitor.right() + 1 - 480, 360, 480, 1080),
                                  generousWait);

        other.move(dockWindow(), QPoint(2400, 0));
        QTRY_COMPARE_WITH_TIMEOUT(other.geometry(dockWindow()), QRect(2400, 0, 960, 1620), generousWait);
        QVERIFY(m_fixture->dock->isShown());
    }

    void closesWhenItsMonitorChanges_data()
    {
        QTest::addColumn<QStringList>("change");
        QTest::newRow("re-moded") << outputArguments("DUMMY1", QRect(1920, 0, 1920, 1080));
        QTest::newRow("turned off") << QStringList{"--output", "DUMMY1", "--off"};
    }

    void closesWhenItsMonitorChanges()
    {
        QFETCH(QStringList, change);
        QVERIFY(xrandr(m_display, outputArguments("DUMMY1", rightMonitor)));
        QTRY_VERIFY_WITH_TIMEOUT(screenNamed("DUMMY1") && screenNamed("DUMMY1")->geometry() == QRect(1920, 0, 1440, 810), generousWait);
        m_fixture->dock->show(screenNamed("DUMMY1"));
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->dock->panel(), generousWait));

        QVERIFY(xrandr(m_display, change));
        QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->dock->isShown(), generousWait);
        // The next click opens it again, on a monitor that is there.
        m_fixture->dock->show(QGuiApplication::primaryScreen());
        QVERIFY(m_fixture->dock->isShown());
        m_fixture->dock->close();
    }
};

int main(int argc, char *argv[])
{
    testHome();
    XorgDummyServer xorg;
    QString display;
    if (!QStandardPaths::findExecutable("xrandr").isEmpty() && xorg.start(QSize(4800, 1620))
        && setUpMonitors(xorg.display())) {
        display = xorg.display();
        qputenv("DISPLAY", display.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_SCREEN_SCALE_FACTORS", "DUMMY0=1;DUMMY1=2");
    }
    QApplication app(argc, argv);
    TestDockMonitors test(display);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dockmonitors.moc"

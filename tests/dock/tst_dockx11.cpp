/*
 * Opens the dock on an X display, sends it real pointer clicks through xdotool, and checks when it
 * closes, that it reopens with the same layout, and which screen pixels it leaves alone. Each test
 * gets a new two-account fixture, shows the dock through showDock and reads its geometry from the
 * QML root item. Those positions are in panel coordinates and have to pass through onScreen before
 * they serve as click points or pixel positions. The display string given to the constructor is
 * also what ForeignWindow connects to; if it is empty, the whole run is skipped.
 */
#include "dockfixture.h"
#include "docknavigation.h"
#include "testhome.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QStandardPaths>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// A window of another program: its own connection, a plain white fill.
class ForeignWindow
{
public:
    ForeignWindow(const QString &display, const QRect &area)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // The values must stand in the order of their mask bits: the background pixel first, then
        // override-redirect. With the latter set, a window manager neither moves nor decorates the
        // window, so it covers exactly the given area.
        const uint32_t values[] = {screen->white_pixel, 1};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, int16_t(area.x()),
                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_connection, m_window);
        // Requests are buffered, so this asks for a reply and waits for it: by then the server has
        // handled the create and map requests before it. The reply is allocated by xcb and freed
        // here.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    // The server destroys the window when its connection closes.
    ~ForeignWindow() { xcb_disconnect(m_connection); }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window = 0;
};

// Waits for xdotool to exit. A program that can't start or crashes gives a negative code and so
// false. True means only that the click was sent, so callers wait for its effect.
bool click(const QPoint &at, int button = 1)
{
    return QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                                         QString::number(button)})
           == 0;
}

}

// The dock on a real X server: presses elsewhere close it, and without a
// compositor it draws nothing outside its outlines.
class TestDockX11 : public QObject
{
    Q_OBJECT

    QString m_display;
    std::unique_ptr<DockFixture> m_fixture;
    // Owned by m_fixture, so usable only between init and cleanup.
    DockPanelController *m_dock = nullptr;

    QQuickItem *root() const { return m_dock->panel()->rootObject(); }
    QRect screenArea() const { return QGuiApplication::primaryScreen()->geometry(); }
    // A point of the panel in screen coordinates.
    QPoint onScreen(const QPointF &inPanel) const { return m_dock->panel()->mapToGlobal(inPanel.toPoint()); }
    QRectF bubble() const { return root()->property("bubbleArea").toRectF(); }

    void showDock()
    {
        m_dock->show(nullptr);
        // The geometry and pixels the tests read next count only once the dock is fully opaque.
        QTRY_COMPARE(root()->opacity(), 1.0);
        QVERIFY(QTest::qWaitForWindowExposed(m_dock->panel()));
    }

    bool compositing() const { return m_dock->view()->compositing(); }

public:
    explicit TestDockX11(const QString &display) : m_display(display) {}

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class.
        if (m_display.isEmpty())
            QSKIP("no Xvfb");
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("no xdotool");
    }

    void init()
    {
        StoreFixture::resetHome();
        m_fixture = std::make_unique<DockFixture>();
        QVERIFY(m_fixture->make(
            {StoreFixture::account("Work", "W", ".claude-work"), StoreFixture::account("Home", "H")}, 0));
        m_dock = m_fixture->dock.get();
    }

    // Also runs after a failed test, so its dock doesn't stay for the next one.
    void cleanup() { m_fixture.reset(); }

    void aPressInAnotherWindowCloses_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << 1;
        QTest::newRow("right") << 3;
    }

    void aPressInAnotherWindowCloses()
    {
        QFETCH(int, button);
        ForeignWindow other(m_display, QRect(0, 0, 300, 300));
        showDock();
        QVERIFY(click(QPoint(100, 100), button));
        // The press comes back through the X server, some time after click has returned.
        QTRY_VERIFY(!m_dock->panel()->isVisible());
        QVERIFY(m_dock->closedByOutsidePressJustNow());
    }

    void aPressOnTheDesktopCloses()
    {
        showDock();
        // No window of the test lies here, 10 pixels in from the left and bottom edges.
        QVERIFY(click(QPoint(10, screenArea().height() - 10)));
        QTRY_VERIFY(!m_dock->panel()->isVisible());
    }

    // Presses on the dock itself, and on the application's other windows
    // (the tray icon among them), leave it open.
    void aPressOnItsOwnWindowsKeepsItOpen()
    {
        QWindow own;
        own.setFlags(Qt::FramelessWindowHint);
        own.setGeometry(0, 0, 200, 200);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        showDock();

        int presses = 0;
        struct Counter : QObject {
            int *count;
            bool eventFilter(QObject *, QEvent *event) override
            {
                *count += event->type() == QEvent::MouseButtonPress;
                return false;
            }
        } counter;
        counter.count = &presses;
        // One counter watches both windows, so the total goes from 1 to 2. It shows that each
        // press arrived; without it, a lost click would pass as a dock that stayed open. The
        // filter returns false, so the windows still handle the press.
        own.installEventFilter(&counter);
        m_dock->panel()->installEventFilter(&counter);

        QVERIFY(click(QPoint(100, 100)));
        QTRY_COMPARE(presses, 1);
        QVERIFY(click(onScreen(bubble().center())));
        QTRY_COMPARE(presses, 2);
        // Lets a close queued by the press take effect before the panel is checked.
        QCoreApplication::processEvents();
        QVERIFY(m_dock->panel()->isVisible());
        QVERIFY(!m_dock->closedByOutsidePressJustNow());
    }

    // Without a compositor the window is cut to the strip and the bubble, so
    // what lies below shows everywhere else; with one the shadow is back.
    // What closing gives back leaves the content as it was: shown again, the
    // dock draws at full size with the same layout.
    void reopeningAfterAReleaseDrawsTheSameDock()
    {
        showDock();
        const QSize full = m_dock->panel()->size();
        const auto centers = m_dock->view()->centers();
        const QRectF bubbleArea = bubble();
        m_dock->close();
        QCoreApplication::processEvents(); // the release that follows a close
        showDock();
        QCOMPARE(m_dock->panel()->size(), full);
        QCOMPARE(root()->size(), QSizeF(full));
        QCOMPARE(m_dock->view()->centers(), centers);
        QCOMPARE(bubble(), bubbleArea);
        const QImage frame = m_dock->panel()->grabWindow();
        // The grabbed image is in device pixels, the point in logical ones: in a panel 400 wide, x
        // is 367, and at a ratio of 2 pixel column 734 is read.
        const QPointF firstRing(full.width() - 33, centers.value(DockTarget::account(m_fixture->store->accounts().first().id)));
        QVERIFY(qAlpha(frame.pixel((firstRing * m_dock->panel()->devicePixelRatio()).toPoint())) > 0);
    }

    void drawsOnlyItsOutlinesWithoutACompositor()
    {
        // Covers the screen in white, so any other colour at a point outside the outlines was
        // drawn by the dock.
        ForeignWindow below(m_display, screenArea());
        showDock();
        QVERIFY(!compositing());
        const auto *host = root()->findChild<QQuickItem *>(QStringLiteral("pageHost"));
        // The page has an opacity of its own, and the bubble's centre is sampled below.
        QTRY_COMPARE(host->property("current").value<QQuickItem *>()->opacity(), 1.0);
        const QRectF shape = bubble();
        const QList<QPointF> outside = {
            {shape.left() + 1, shape.top() + 1},              // beyond the rounded corner
            {shape.center().x(), shape.bottom() + 8},         // the shadow below
            {shape.left() - 6, shape.center().y()},           // left of the bubble
            {shape.right() + 3, shape.top() + 40},            // between the bubble and the strip
        };
        const QImage picture = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        for (const QPointF &point : outside) {
            const QPoint at = onScreen(point);
            QVERIFY2(picture.pixelColor(at) == QColor(Qt::white),
                     qPrintable(QString("%1,%2 is %3").arg(at.x()).arg(at.y()).arg(picture.pixelColor(at).name())));
        }
        // Guards against a dock that draws nothing, which would pass all the white checks above.
        QVERIFY(picture.pixelColor(onScreen(shape.center())) != QColor(Qt::white));
        if (const QString folder = qEnvironmentVariable("QUOTARING_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(picture.copy(m_dock->panel()->geometry()).save(folder + "/dock-no-compositor.png"));

        QProcess compositor;
        compositor.start("xcompmgr", {});
        // The checks without a compositor have already run by now; only the rest is skipped.
        if (!compositor.waitForStarted())
            QSKIP("no xcompmgr");
        QTRY_VERIFY(compositing());
        QVERIFY(root()->findChild<QQuickItem *>("bubbleShadow")->isVisible());
        // The dock stays open throughout, so it has to notice the compositor both coming and
        // going.
        compositor.kill();
        compositor.waitForFinished();
        QTRY_VERIFY(!compositing());
    }
};

QUOTARING_X11_TEST_MAIN(TestDockX11)
#include "tst_dockx11.moc"

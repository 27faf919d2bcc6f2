#include "desktoppanels.h"
#include "dockfixture.h"
#include "testhome.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QQuickView>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Another program's connection to the X server, standing in for panels and a
// window manager.
class OtherClient
{
public:
    explicit OtherClient(const QString &display) : m_c(xcb_connect(display.toLatin1().constData(), nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_c); }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }

    xcb_atom_t atom(const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply->atom;
    }

    // A window under the parent (the root when none), mapped or not.
    xcb_window_t window(const QRect &area, bool mapped, xcb_window_t parent = 0)
    {
        const xcb_window_t id = xcb_generate_id(m_c);
        const uint32_t values[] = {1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, id, parent ? parent : root(), int16_t(area.x()),
                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        if (mapped)
            xcb_map_window(m_c, id);
        return id;
    }

    void setCardinals(xcb_window_t window, const char *property, const QList<quint32> &values)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, atom(property), XCB_ATOM_CARDINAL, 32,
                            uint32_t(values.size()), values.constData());
    }

    xcb_connection_t *connection() const { return m_c; }

    void remove(xcb_window_t window, const char *property) { xcb_delete_property(m_c, window, atom(property)); }

    // The window's state atoms, by name.
    QStringList states(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
                                   nullptr),
            &std::free);
        QStringList names;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
            std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
                xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, atoms[i]), nullptr), &std::free);
            names.append(QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                             xcb_get_atom_name_name_length(name.get())));
        }
        return names;
    }

    // Waits until the server has handled everything sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

private:
    xcb_connection_t *m_c;
};

QList<quint32> partial(quint32 left, quint32 right, quint32 top, quint32 bottom, quint32 from, quint32 to)
{
    return {left, right, top, bottom, from, to, from, to, from, to, from, to};
}

}

// What the X server says of the panels, read as the dock reads it, and the
// states the dock's window carries into every showing.
class TestDesktopPanels : public QObject
{
    Q_OBJECT

    QString m_display;

public:
    explicit TestDesktopPanels(const QString &display) : m_display(display) {}

private slots:
    void initTestCase()
    {
        if (m_display.isEmpty())
            QSKIP("no Xvfb");
    }

    void readsTheStrutsOfShownPanels()
    {
        OtherClient other(m_display);
        // On the 640x480 screen: a top panel, a right one with the old
        // four-value strut, a bottom one inside a window manager's frame, and
        // a hidden one that reserves nothing.
        other.setCardinals(other.window(QRect(0, 0, 640, 24), true), "_NET_WM_STRUT_PARTIAL",
                           partial(0, 0, 24, 0, 0, 639));
        other.setCardinals(other.window(QRect(600, 24, 40, 456), true), "_NET_WM_STRUT", {0, 40, 0, 0});
        const xcb_window_t frame = other.window(QRect(0, 460, 600, 20), true);
        other.setCardinals(other.window(QRect(0, 0, 600, 20), true, frame), "_NET_WM_STRUT_PARTIAL",
                           partial(0, 0, 0, 20, 0, 599));
        other.setCardinals(other.window(QRect(0, 0, 10, 480), false), "_NET_WM_STRUT_PARTIAL",
                           partial(10, 0, 0, 0, 0, 479));
        // Two desktops, the second one current; the struts, not the work
        // area, decide while there are any.
        other.setCardinals(other.root(), "_NET_WORKAREA", {0, 0, 640, 480, 0, 30, 640, 450});
        other.setCardinals(other.root(), "_NET_CURRENT_DESKTOP", {1});
        other.sync();

        const auto panels = readDesktopPanels();
        QVERIFY(panels);
        QCOMPARE(panels->screenSize, QSize(640, 480));
        QCOMPARE(panels->struts.size(), 3);
        QCOMPARE(panels->workArea, std::optional(QRect(0, 30, 640, 450)));
        QCOMPARE(usableDeviceArea(*QGuiApplication::primaryScreen()), QRect(0, 24, 600, 436));

        other.remove(other.root(), "_NET_WORKAREA");
        other.sync();
        QVERIFY(!readDesktopPanels()->workArea);
    }

    // Where no panel reserves room: windows of the panel type, and the
    // window manager's own bars (windows of its connection that it does not
    // manage), count where they lie along an edge. Other programs' unmanaged
    // windows (menus, tooltips) and hidden panels do not.
    void readsThePanelWindowsThatReserveNothing()
    {
        OtherClient windowManager(m_display);
        OtherClient other(m_display);
        const xcb_window_t check = windowManager.window(QRect(-1, -1, 1, 1), false);
        const QList<quint32> checkValue{check};
        xcb_change_property(windowManager.connection(), XCB_PROP_MODE_REPLACE, windowManager.root(),
                            windowManager.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1, checkValue.constData());
        windowManager.window(QRect(0, 460, 640, 20), true);
        const xcb_window_t dock = other.window(QRect(0, 0, 640, 30), true);
        const QList<quint32> dockType{other.atom("_NET_WM_WINDOW_TYPE_DOCK")};
        xcb_change_property(other.connection(), XCB_PROP_MODE_REPLACE, dock, other.atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, dockType.constData());
        other.window(QRect(600, 30, 40, 430), true);
        const xcb_window_t hidden = other.window(QRect(0, 0, 20, 480), false);
        xcb_change_property(other.connection(), XCB_PROP_MODE_REPLACE, hidden, other.atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, dockType.constData());
        windowManager.setCardinals(windowManager.root(), "_NET_WORKAREA", {0, 0, 640, 480});
        windowManager.sync();
        other.sync();

        const auto panels = readDesktopPanels();
        QVERIFY(panels);
        QVERIFY(panels->struts.isEmpty());
        QCOMPARE(panels->panelWindows.size(), 2);
        QVERIFY(panels->panelWindows.contains(QRect(0, 460, 640, 20)));
        QVERIFY(panels->panelWindows.contains(QRect(0, 0, 640, 30)));
        QCOMPARE(usableDeviceArea(*QGuiApplication::primaryScreen()), QRect(0, 30, 640, 430));
        windowManager.remove(windowManager.root(), "_NET_SUPPORTING_WM_CHECK");
        windowManager.remove(windowManager.root(), "_NET_WORKAREA");
        windowManager.sync();
    }

    void theDockSkipsTaskbarsAndPagersAtEveryShowing()
    {
        StoreFixture::resetHome();
        DockFixture fixture;
        QVERIFY(fixture.make({}, 0));
        OtherClient other(m_display);
        fixture.dock->show(nullptr);
        const auto window = xcb_window_t(fixture.dock->panel()->winId());
        other.sync();
        QStringList states = other.states(window);
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR") && states.contains("_NET_WM_STATE_SKIP_PAGER"),
                 qPrintable(states.join(' ')));
        // Qt's own states stay beside them.
        QVERIFY(states.contains("_NET_WM_STATE_ABOVE"));
        QCOMPARE(states.count("_NET_WM_STATE_SKIP_TASKBAR"), 1);

        // A window manager may drop the state of a withdrawn window.
        fixture.dock->close();
        other.remove(window, "_NET_WM_STATE");
        other.sync();
        fixture.dock->show(nullptr);
        other.sync();
        states = other.states(window);
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR") && states.contains("_NET_WM_STATE_SKIP_PAGER"),
                 qPrintable(states.join(' ')));
        fixture.dock->close();
    }
};

QUOTARING_X11_TEST_MAIN(TestDesktopPanels)
#include "tst_desktoppanels.moc"

#include "desktoppanels.h"

#include "x11connection.h"

#include <QScreen>
#include <QSet>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The reply, or null on an error, which is taken here: a window may go away
// while it is asked about, and that is no fault to report.
template <typename T, typename Cookie>
Reply<T> answer(xcb_connection_t *c, T *(*reply)(xcb_connection_t *, Cookie, xcb_generic_error_t **), Cookie cookie)
{
    xcb_generic_error_t *error = nullptr;
    Reply<T> result(reply(c, cookie, &error));
    std::free(error);
    return result;
}

enum Atom {
    clientList,
    strutPartial,
    strut,
    workArea,
    currentDesktop,
    windowType,
    dockType,
    windowManagerCheck,
    atomCount
};
constexpr std::array<const char *, atomCount> atomNames = {
    "_NET_CLIENT_LIST",     "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT",           "_NET_WORKAREA",
    "_NET_CURRENT_DESKTOP", "_NET_WM_WINDOW_TYPE",   "_NET_WM_WINDOW_TYPE_DOCK", "_NET_SUPPORTING_WM_CHECK"};

std::array<xcb_atom_t, atomCount> internAtoms(xcb_connection_t *c)
{
    std::array<xcb_intern_atom_cookie_t, atomCount> cookies;
    for (int i = 0; i < atomCount; ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(atomNames[i])), atomNames[i]);
    std::array<xcb_atom_t, atomCount> atoms{};
    for (int i = 0; i < atomCount; ++i) {
        const auto reply = answer(c, xcb_intern_atom_reply, cookies[i]);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

xcb_get_property_cookie_t askProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type, uint32_t length)
{
    return xcb_get_property(c, 0, window, property, type, 0, length);
}

// The property's 32-bit values; empty when it is missing or of another kind.
QList<quint32> values(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    const auto reply = answer(c, xcb_get_property_reply, cookie);
    if (!reply || reply->format != 32)
        return {};
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

QList<xcb_window_t> children(xcb_connection_t *c, xcb_query_tree_cookie_t cookie)
{
    const auto reply = answer(c, xcb_query_tree_reply, cookie);
    if (!reply)
        return {};
    const xcb_window_t *list = xcb_query_tree_children(reply.get());
    return QList<xcb_window_t>(list, list + xcb_query_tree_children_length(reply.get()));
}

// The windows a panel can be: the window manager's clients, the top-level
// windows (no window manager) and their children (a frame around a client).
QList<xcb_window_t> candidateWindows(xcb_connection_t *c, xcb_window_t root, xcb_atom_t clientListAtom)
{
    const auto clients = askProperty(c, root, clientListAtom, XCB_ATOM_WINDOW, 4096);
    const QList<xcb_window_t> topLevel = children(c, xcb_query_tree(c, root));
    QList<xcb_query_tree_cookie_t> frames;
    for (xcb_window_t window : topLevel)
        frames.append(xcb_query_tree(c, window));
    QSet<xcb_window_t> windows(topLevel.cbegin(), topLevel.cend());
    for (const xcb_query_tree_cookie_t &frame : frames) {
        for (xcb_window_t window : children(c, frame))
            windows.insert(window);
    }
    for (quint32 window : values(c, clients))
        windows.insert(window);
    return windows.values();
}

// Where the window is on the X screen with its border, in device pixels; none
// when it is gone.
std::optional<QRect> deviceGeometry(xcb_connection_t *c, xcb_window_t root, xcb_window_t window)
{
    const auto where = answer(c, xcb_translate_coordinates_reply, xcb_translate_coordinates(c, window, root, 0, 0));
    const auto size = answer(c, xcb_get_geometry_reply, xcb_get_geometry(c, window));
    if (!where || !size)
        return std::nullopt;
    const int border = size->border_width;
    return QRect(where->dst_x - border, where->dst_y - border, size->width + 2 * border, size->height + 2 * border);
}

}

std::optional<DesktopPanels> readDesktopPanels()
{
    xcb_connection_t *c = qtX11Connection();
    if (!c)
        return std::nullopt;
    const xcb_window_t root = x11RootWindow(c);
    const auto atoms = internAtoms(c);
    const auto geometryCookie = xcb_get_geometry(c, root);
    const auto workAreaCookie = askProperty(c, root, atoms[workArea], XCB_ATOM_CARDINAL, 1024);
    const auto checkCookie = askProperty(c, root, atoms[windowManagerCheck], XCB_ATOM_WINDOW, 1);
    const auto desktopCookie = askProperty(c, root, atoms[currentDesktop], XCB_ATOM_CARDINAL, 1);

    DesktopPanels panels;
    const auto geometry = answer(c, xcb_get_geometry_reply, geometryCookie);
    if (!geometry)
        return std::nullopt;
    panels.screenSize = QSize(geometry->width, geometry->height);
    const QList<quint32> areas = values(c, workAreaCookie);
    const QList<quint32> desktop = values(c, desktopCookie);
    const QList<quint32> check = values(c, checkCookie);
    // The window manager's own windows come from the connection of its
    // check window: the same client part of the resource id.
    const quint32 clientPart = ~xcb_get_setup(c)->resource_id_mask;
    const auto ownedByWindowManager = [&](xcb_window_t window) {
        return !check.isEmpty() && (window & clientPart) == (check.first() & clientPart);
    };
    const qsizetype at = 4 * (desktop.isEmpty() ? 0 : qsizetype(desktop.first()));
    if (at + 4 <= areas.size())
        panels.workArea = QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));

    struct Asked {
        xcb_window_t window;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t partial;
        xcb_get_property_cookie_t whole;
        xcb_get_property_cookie_t type;
    };
    QList<Asked> asked;
    for (xcb_window_t window : candidateWindows(c, root, atoms[clientList])) {
        asked.append({window, xcb_get_window_attributes(c, window),
                      askProperty(c, window, atoms[strutPartial], XCB_ATOM_CARDINAL, 12),
                      askProperty(c, window, atoms[strut], XCB_ATOM_CARDINAL, 4),
                      askProperty(c, window, atoms[windowType], XCB_ATOM_ATOM, 16)});
    }
    QList<xcb_window_t> panelWindows;
    for (const Asked &window : asked) {
        const auto attributes = answer(c, xcb_get_window_attributes_reply, window.attributes);
        QList<quint32> reserved = values(c, window.partial);
        const QList<quint32> whole = values(c, window.whole);
        const QList<quint32> types = values(c, window.type);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (reserved.isEmpty())
            reserved = whole;
        // Panels that reserve no room: windows of the panel type, and the
        // bars a window manager draws itself (fluxbox's toolbar), which it
        // does not manage and so keeps out of its own placement.
        if (const auto parsed = DockPlacement::Strut::fromValues(reserved, panels.screenSize))
            panels.struts.append(*parsed);
        else if (types.contains(atoms[dockType]) || (attributes->override_redirect && ownedByWindowManager(window.window)))
            panelWindows.append(window.window);
    }
    for (xcb_window_t window : panelWindows) {
        if (const std::optional<QRect> area = deviceGeometry(c, root, window))
            panels.panelWindows.append(*area);
    }
    return panels;
}

DockPlacement::Scale scaleOf(const QScreen &screen)
{
    return {screen.geometry().topLeft(), screen.devicePixelRatio()};
}

QRect usableDeviceArea(const QScreen &screen)
{
    const DockPlacement::Scale scale = scaleOf(screen);
    const std::optional<DesktopPanels> panels = readDesktopPanels();
    if (!panels)
        return scale.toDevice(screen.availableGeometry());
    return DockPlacement::usableArea(scale.toDevice(screen.geometry()), panels->screenSize, panels->struts,
                                     panels->workArea, panels->panelWindows);
}

std::optional<QRect> placedDeviceGeometry(const QWindow &window)
{
    xcb_connection_t *c = qtX11Connection();
    if (!c)
        return std::nullopt;
    return deviceGeometry(c, x11RootWindow(c), xcb_window_t(window.winId()));
}

#include "x11windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

unsigned internAtom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : unsigned(XCB_ATOM_NONE);
}
}

X11Windows::~X11Windows()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11Windows::connect(const QString &display)
{
    m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return false;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_pidAtom = internAtom(m_connection, "_NET_WM_PID");
    return true;
}

bool X11Windows::hasTrayHost() const
{
    const unsigned selection = internAtom(m_connection, "_NET_SYSTEM_TRAY_S0");
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

std::optional<QRect> X11Windows::find(pid_t pid, const std::function<bool(QSize)> &wanted) const
{
    return findBelow(m_root, pid, wanted);
}

std::optional<QRect> X11Windows::findBelow(unsigned window, pid_t pid, const std::function<bool(QSize)> &wanted) const
{
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Every question in one round trip per level.
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_property_cookie_t> pids;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    for (int i = 0; i < count; ++i) {
        attributes.push_back(xcb_get_window_attributes(m_connection, children[i]));
        pids.push_back(xcb_get_property(m_connection, 0, children[i], m_pidAtom, XCB_ATOM_CARDINAL, 0, 1));
        geometries.push_back(xcb_get_geometry(m_connection, children[i]));
    }
    std::vector<xcb_window_t> viewable;
    std::optional<QRect> found;
    for (int i = 0; i < count; ++i) {
        const Reply<xcb_get_window_attributes_reply_t> attribute(
            xcb_get_window_attributes_reply(m_connection, attributes[i], nullptr));
        const Reply<xcb_get_property_reply_t> owner(xcb_get_property_reply(m_connection, pids[i], nullptr));
        const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(m_connection, geometries[i], nullptr));
        if (found || !attribute || !geometry || attribute->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        viewable.push_back(children[i]);
        const bool ours = owner && xcb_get_property_value_length(owner.get()) == 4
            && *static_cast<const uint32_t *>(xcb_get_property_value(owner.get())) == uint32_t(pid);
        if (!ours || !wanted(QSize(geometry->width, geometry->height)))
            continue;
        const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, children[i], m_root, 0, 0), nullptr));
        if (origin)
            found = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }
    for (auto it = viewable.cbegin(); !found && it != viewable.cend(); ++it)
        found = findBelow(*it, pid, wanted);
    return found;
}

#include "traycolors.h"

#include "x11connection.h"

#include <QByteArray>

#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

template<typename T>
using Owned = std::unique_ptr<T, FreeDeleter>;

// The first screen's number as the tray selection names it.
int screenNumber(xcb_connection_t *connection)
{
    const xcb_window_t root = x11RootWindow(connection);
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it), ++number) {
        if (it.data->root == root)
            return number;
    }
    return 0;
}

xcb_atom_t atom(xcb_connection_t *connection, xcb_intern_atom_cookie_t asked)
{
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, asked, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct TrayAtoms {
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_atom_t colours = XCB_ATOM_NONE;
};

// An atom keeps its number while the server runs, so the two are asked for
// once: the colour is asked at every refresh's end, and each round trip
// waits for the server on the main thread.
TrayAtoms trayAtoms(xcb_connection_t *connection)
{
    static xcb_connection_t *askedOf = nullptr;
    static TrayAtoms atoms;
    if (connection == askedOf && atoms.selection != XCB_ATOM_NONE && atoms.colours != XCB_ATOM_NONE)
        return atoms;
    const auto ask = [connection](const QByteArray &name) {
        return xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
    };
    // Both asked before either answer is awaited: one round trip to the server, not two.
    const xcb_intern_atom_cookie_t askedSelection
        = ask("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber(connection)));
    const xcb_intern_atom_cookie_t askedColours = ask("_NET_SYSTEM_TRAY_COLORS");
    atoms = {atom(connection, askedSelection), atom(connection, askedColours)};
    askedOf = connection;
    return atoms;
}

}

std::optional<QColor> trayTextColour()
{
    xcb_connection_t *connection = qtX11Connection();
    if (!connection)
        return std::nullopt;
    const auto [selection, colours] = trayAtoms(connection);
    if (selection == XCB_ATOM_NONE || colours == XCB_ATOM_NONE)
        return std::nullopt;
    const Owned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;
    // Twelve 16-bit channels: normal, error, warning and success, each red, green, blue.
    const Owned<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, owner->owner, colours, XCB_ATOM_CARDINAL, 0, 12), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < int(3 * sizeof(uint32_t)))
        return std::nullopt;
    const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
    return QColor::fromRgba64(quint16(value[0]), quint16(value[1]), quint16(value[2]));
}

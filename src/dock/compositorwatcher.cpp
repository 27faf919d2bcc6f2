#include "compositorwatcher.h"

#include "x11connection.h"

#include <QCoreApplication>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

template<typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}

CompositorWatcher::CompositorWatcher(QObject *parent) : QObject(parent)
{
    xcb_connection_t *connection = qtX11Connection();
    if (!connection)
        return;
    const xcb_query_extension_reply_t *fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const char name[] = "_NET_WM_CM_S0";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    const Reply<xcb_get_selection_owner_reply_t> owner(
        atom ? xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr)
             : nullptr);
    if (!owner)
        return;
    m_connection = connection;
    m_selection = atom->atom;
    m_compositing = owner->owner != XCB_NONE;
    if (!fixes || !fixes->present)
        return;
    // XFixes answers only clients that said which version they speak.
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
    m_notifyEvent = fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    xcb_xfixes_select_selection_input(connection, x11RootWindow(connection), m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool CompositorWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != m_notifyEvent)
        return false;
    const auto *notify = static_cast<const xcb_xfixes_selection_notify_event_t *>(message);
    if (notify->selection != m_selection)
        return false;
    const bool compositing = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                             && notify->owner != XCB_NONE;
    if (compositing != m_compositing) {
        m_compositing = compositing;
        emit compositingChanged();
    }
    return false;
}

#include "monitorwatcher.h"

#include "x11connection.h"

#include <QCoreApplication>

#include <xcb/randr.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

template<typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}

MonitorWatcher::MonitorWatcher(QObject *parent) : QObject(parent)
{
    xcb_connection_t *connection = qtX11Connection();
    const xcb_query_extension_reply_t *randr = connection ? xcb_get_extension_data(connection, &xcb_randr_id) : nullptr;
    if (!randr || !randr->present)
        return;
    // Qt itself asks the server for these events on the root window.
    m_firstEvent = randr->first_event;
    m_watching = true;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

MonitorWatcher::~MonitorWatcher()
{
    if (m_watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool MonitorWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const uint8_t type = static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f;
    if (type == m_firstEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == m_firstEvent + XCB_RANDR_NOTIFY)
        emit changed();
    return false;
}

std::optional<QRect> MonitorWatcher::deviceGeometry(const QString &name)
{
    xcb_connection_t *c = qtX11Connection();
    if (!c)
        return std::nullopt;
    const Reply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, x11RootWindow(c), 1), nullptr));
    if (!monitors)
        return std::nullopt;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const Reply<xcb_get_atom_name_reply_t> atom(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, it.data->name), nullptr));
        if (atom && QString::fromUtf8(xcb_get_atom_name_name(atom.get()), xcb_get_atom_name_name_length(atom.get())) == name)
            return QRect(it.data->x, it.data->y, it.data->width, it.data->height);
    }
    return std::nullopt;
}

#include "outsidepresswatcher.h"

#include "x11connection.h"

#include <QCoreApplication>

#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t leftButton = 1;
constexpr uint32_t rightButton = 3;

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

}

OutsidePressWatcher::OutsidePressWatcher(QObject *parent)
    : QObject(parent), m_connection(qtX11Connection())
{
    if (!m_connection)
        return;
    const xcb_query_extension_reply_t *input = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!input || !input->present) {
        m_connection = nullptr;
        return;
    }
    m_inputOpcode = input->major_opcode;
    m_root = x11RootWindow(m_connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

OutsidePressWatcher::~OutsidePressWatcher()
{
    if (m_connection && QCoreApplication::instance())
        setWatching(false);
}

void OutsidePressWatcher::setWatching(bool watching)
{
    if (!m_connection || watching == m_watching)
        return;
    m_watching = watching;
    selectRawPresses(watching);
}

void OutsidePressWatcher::selectRawPresses(bool on)
{
    // Master devices only: Qt keeps its own selection for all devices, which this leaves alone.
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u};
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
    xcb_flush(m_connection);
}

bool OutsidePressWatcher::pointerOverOwnWindow() const
{
    xcb_window_t window = m_root;
    for (;;) {
        const std::unique_ptr<xcb_query_pointer_reply_t, FreeDeleter> pointer(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, window), nullptr));
        if (!pointer || pointer->child == XCB_NONE)
            break;
        window = pointer->child;
    }
    if (window == m_root)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

bool OutsidePressWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_watching || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
    if (generic->extension != m_inputOpcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
        return false;
    const auto *press = static_cast<const xcb_input_raw_button_press_event_t *>(message);
    if ((press->detail == leftButton || press->detail == rightButton) && !pointerOverOwnWindow())
        emit pressedOutside();
    // Raw events are this watcher's alone; Qt never asked for them.
    return true;
}

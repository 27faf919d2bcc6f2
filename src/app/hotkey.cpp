#include "hotkey.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace {

constexpr xcb_keysym_t numLockKeysym = 0xff7f;

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

template<typename T>
using Owned = std::unique_ptr<T, FreeDeleter>;

QList<uint8_t> keycodesFor(xcb_key_symbols_t *symbols, xcb_keysym_t keysym)
{
    QList<uint8_t> keycodes;
    const Owned<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
    for (const xcb_keycode_t *code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code)
        keycodes.append(*code);
    return keycodes;
}

// The modifier bit that Num Lock sets; usually Mod2, but the keymap decides.
uint16_t numLockMask(xcb_connection_t *connection, xcb_key_symbols_t *symbols)
{
    const QList<uint8_t> numLockKeys = keycodesFor(symbols, numLockKeysym);
    const Owned<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!mapping)
        return 0;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = keycodes[modifier * perModifier + i];
            if (code != XCB_NO_SYMBOL && numLockKeys.contains(code))
                return uint16_t(1u << modifier);
        }
    }
    return 0;
}

}

std::unique_ptr<HotKey> HotKey::create(KeyCombination key, std::function<void()> action)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    std::unique_ptr<HotKey> hotKey(new HotKey(x11->connection(), std::move(action)));
    if (!hotKey->grab(key))
        return nullptr;
    qGuiApp->installNativeEventFilter(hotKey.get());
    return hotKey;
}

HotKey::HotKey(xcb_connection_t *connection, std::function<void()> action)
    : m_connection(connection), m_action(std::move(action))
{
}

HotKey::~HotKey()
{
    // Without the application its connection is gone, and the server has
    // dropped the grabs with it.
    if (!qGuiApp || m_grabs.isEmpty())
        return;
    for (const Grab &grab : std::as_const(m_grabs))
        xcb_ungrab_key(m_connection, grab.keycode, grab.window, grab.modifiers);
    xcb_flush(m_connection);
}

bool HotKey::grab(KeyCombination key)
{
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
    if (!symbols)
        return false;
    m_keycodes = keycodesFor(symbols, key.keysym);
    const uint16_t numLock = numLockMask(m_connection, symbols);
    xcb_key_symbols_free(symbols);
    if (m_keycodes.isEmpty())
        return false;

    m_modifiers = key.modifiers;
    m_ignoredModifiers = XCB_MOD_MASK_LOCK | numLock;
    QList<uint16_t> variants{0, XCB_MOD_MASK_LOCK};
    if (numLock)
        variants << numLock << uint16_t(XCB_MOD_MASK_LOCK | numLock);

    QList<xcb_void_cookie_t> cookies;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); roots.rem; xcb_screen_next(&roots)) {
        const xcb_window_t root = roots.data->root;
        m_roots.append(root);
        for (const uint8_t keycode : std::as_const(m_keycodes)) {
            for (const uint16_t variant : std::as_const(variants)) {
                const uint16_t modifiers = m_modifiers | variant;
                cookies.append(xcb_grab_key_checked(m_connection, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                                    XCB_GRAB_MODE_ASYNC));
                m_grabs.append({root, keycode, modifiers});
            }
        }
    }
    bool grabbed = true;
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        const Owned<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (error)
            grabbed = false;
    }
    return grabbed;
}

bool HotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    const uint16_t modifiers = press->state & 0xff & ~m_ignoredModifiers;
    if (!m_roots.contains(press->event) || !m_keycodes.contains(press->detail) || modifiers != m_modifiers)
        return false;
    // A copy of the action: a press still runs it when the hot key is dropped meanwhile.
    QMetaObject::invokeMethod(qGuiApp, m_action, Qt::QueuedConnection);
    return true;
}

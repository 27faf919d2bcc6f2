#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

struct xcb_connection_t;

// A key and its modifiers as X11 names them: a keysym and a modifier mask.
struct KeyCombination {
    uint32_t keysym;
    uint16_t modifiers;
};

// T (keysym "t") with Control and Mod1 (Alt, the Option key).
inline constexpr KeyCombination controlOptionT{0x0074, 0x0004 | 0x0008};

// A system-wide keyboard shortcut, grabbed on the X11 root windows for as long
// as the object lives; Caps Lock and Num Lock do not matter. Each press runs
// the action on the main thread, on a later turn of the event loop.
class HotKey : public QAbstractNativeEventFilter
{
public:
    // Nothing when the key cannot be grabbed: not an X11 session, no key for
    // the keysym, or another program holds the shortcut.
    static std::unique_ptr<HotKey> create(KeyCombination key, std::function<void()> action);
    ~HotKey() override;

    HotKey(const HotKey &) = delete;
    HotKey &operator=(const HotKey &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        uint32_t window;
        uint8_t keycode;
        uint16_t modifiers;
    };

    HotKey(xcb_connection_t *connection, std::function<void()> action);
    bool grab(KeyCombination key);

    xcb_connection_t *m_connection;
    std::function<void()> m_action;
    QList<Grab> m_grabs;
    QList<uint32_t> m_roots;
    QList<uint8_t> m_keycodes;
    uint16_t m_modifiers = 0;
    uint16_t m_ignoredModifiers = 0;
};

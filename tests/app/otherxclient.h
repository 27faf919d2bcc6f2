/*
 * Opens a separate connection to an X server and takes or releases a grab of the controlOptionT
 * key on the root window, so that another client's grab of the same key fails. The constructor
 * looks up the root window and key code that grab() and ungrab() then use. Both return only once
 * the server has handled the request.
 */
#pragma once

#include "hotkey.h"

#include <QString>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

// Another X client, for holding the shortcut the way a different program would.
class OtherClient
{
public:
    explicit OtherClient(const QString &display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, controlOptionT.keysym);
        m_keycode = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
    }

    ~OtherClient() { xcb_disconnect(m_connection); }

    bool grab(uint16_t extraModifiers = 0)
    {
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, controlOptionT.modifiers | extraModifiers,
                                               m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }

    void ungrab()
    {
        xcb_ungrab_key(m_connection, m_keycode, m_root, XCB_MOD_MASK_ANY);
        // Ungrabbing has no reply, so wait for the reply to a later request instead.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_keycode_t m_keycode = 0;
};


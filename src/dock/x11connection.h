#pragma once

#include <xcb/xcb.h>

// Qt's own connection to the X server, or null where the application does not
// run on X11 (Wayland, offscreen).
xcb_connection_t *qtX11Connection();
// The root window of the connection's first screen.
xcb_window_t x11RootWindow(xcb_connection_t *connection);

#pragma once

class QWindow;

// Keeps the window out of taskbars and pagers: adds _NET_WM_STATE_SKIP_TASKBAR
// and _NET_WM_STATE_SKIP_PAGER to the window's state before it is mapped.
// A window manager may drop the state of a withdrawn window, so this comes
// before every showing; Qt adds its own states to what it finds there. Does
// nothing where the application does not run on X11.
void skipTaskbarAndPager(QWindow *window);

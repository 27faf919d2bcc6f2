#pragma once

#include <QColor>

#include <optional>

// The colour the freedesktop system tray asks its icons to draw text in, for
// the panel it sits on: the "normal" entry of _NET_SYSTEM_TRAY_COLORS on the
// tray manager's window. Nothing without an X11 tray or when it publishes none.
std::optional<QColor> trayTextColour();

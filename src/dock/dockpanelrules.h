#pragma once

#include <QRect>
#include <QRectF>
#include <QRegion>

// The dock panel's fixed width; its height follows the screen.
inline constexpr int dockPanelWidth = 480;

// The panel's frame on a screen: flush with the screen's physical right edge
// (its full geometry) and spanning its available height.
QRect dockFrame(const QRect &screenGeometry, const QRect &availableGeometry);

// Whether a key press closes the dock: Escape in the dock's own window, unless
// a text field there is being edited (then Escape belongs to the field).
bool escapeClosesDock(int key, bool inDockWindow, bool editingText);

// Where the dock takes clicks: the strip's outline and the bubble with its
// shadow. Everywhere else a click reaches the window below.
QRegion dockInputRegion(const QRectF &strip, qreal stripRadius, const QRectF &bubble);

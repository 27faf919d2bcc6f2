#pragma once

#include <QRect>
#include <QRectF>
#include <QRegion>

// What a key press in the dock does. Escape in the dock's own window closes
// the open menu, picker or alert first and only then the dock, unless a text
// field is being edited (then Escape belongs to the field).
enum class EscapeAction { passOn, closePopup, closeDock };
EscapeAction escapeAction(int key, bool inDockWindow, bool editingText, bool popupOpen);

// The dock's outline: the strip's and the bubble's (rounded corners and arrow
// included), without the bubble's shadow. The dock takes clicks only there;
// everywhere else a click reaches the window below. Without a compositor it is
// also all the dock draws, so no opaque corner shows.
QRegion dockOutline(const QRectF &strip, qreal stripRadius, const QRectF &bubble, qreal arrowY, qreal bubbleRadius);

#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where a pull-down menu opens: under its button, its trailing edge on the
// button's, or above the button when there is no room below; always within
// `area` (the dock's bubble takes no clicks and draws nothing outside itself).
// A menu taller than the area starts at the area's top.
QPointF menuPosition(const QRectF &anchor, const QSizeF &size, const QRectF &area, qreal gap);

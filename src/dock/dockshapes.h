#pragma once

#include <QPainterPath>
#include <QRectF>

// The strip's outline: a tab attached to the screen's edge, its body inset 18
// at top and bottom with the right edge flaring into the corners.
namespace DockShape {
inline constexpr qreal flare = 18;
QPainterPath path(const QRectF &rect, qreal radius);
}

// The bubble's outline: a rounded body with an arrow on its right side.
namespace BubbleShape {
inline constexpr qreal arrowRoom = 9;
inline constexpr qreal arrowHalfHeight = 9;
inline constexpr qreal cornerClearance = 8;
// The arrow's y, kept clear of the rounded corners.
qreal arrowCenter(const QRectF &rect, qreal arrowY, qreal radius);
// The body without the arrow room.
QRectF body(const QRectF &rect);
QPainterPath path(const QRectF &rect, qreal arrowY, qreal radius);
}

#pragma once

#include <QRectF>
#include <QString>

// The outline of a rectangle with round corners as SVG path data, for a
// ShapePath that the renderer draws at each frame. The radius is held to
// half the shorter side; an empty rectangle gives no path.
QString roundedRectPath(const QRectF &rect, qreal radius);

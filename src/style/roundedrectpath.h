#pragma once

#include <QRectF>
#include <QString>

// The outline of a rectangle with round corners as SVG path data, for a
// ShapePath that the renderer draws at each frame. The radius is held to
// half the shorter side; an empty rectangle gives no path. A band of a card
// drawn one band per row leaves out its open edges, where the next band goes
// on, and has no corners there.
QString roundedRectPath(const QRectF &rect, qreal radius, bool openTop = false, bool openBottom = false);

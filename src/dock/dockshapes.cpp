#include "dockshapes.h"

#include <algorithm>

namespace DockShape {

QPainterPath path(const QRectF &rect, qreal radius)
{
    const qreal left = rect.left();
    const qreal right = rect.right();
    const qreal top = rect.top() + flare;
    const qreal bottom = rect.bottom() - flare;
    QPainterPath path;
    path.moveTo(right, rect.top());
    path.quadTo(right, top, right - flare, top);
    path.lineTo(left + radius, top);
    path.quadTo(left, top, left, top + radius);
    path.lineTo(left, bottom - radius);
    path.quadTo(left, bottom, left + radius, bottom);
    path.lineTo(right - flare, bottom);
    path.quadTo(right, bottom, right, rect.bottom());
    path.closeSubpath();
    return path;
}

}

namespace BubbleShape {

QRectF body(const QRectF &rect)
{
    return {rect.left(), rect.top(), rect.width() - arrowRoom, rect.height()};
}

qreal arrowCenter(const QRectF &rect, qreal arrowY, qreal radius)
{
    const QRectF b = body(rect);
    // The lower bound loses against the upper one when the body is too short.
    const qreal y = std::max(arrowY, b.top() + radius + cornerClearance);
    return std::min(y, b.bottom() - radius - cornerClearance);
}

QPainterPath path(const QRectF &rect, qreal arrowY, qreal radius)
{
    const QRectF b = body(rect);
    const qreal y = arrowCenter(rect, arrowY, radius);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addRoundedRect(b, radius, radius);
    QPainterPath arrow;
    arrow.moveTo(b.right() - 1, y - arrowHalfHeight);
    arrow.quadTo(b.right() + 4, y - 3, rect.right(), y);
    arrow.quadTo(b.right() + 4, y + 3, b.right() - 1, y + arrowHalfHeight);
    arrow.closeSubpath();
    shape.addPath(arrow);
    return shape;
}

}

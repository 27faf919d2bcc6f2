#include "menuplacement.h"

#include <algorithm>

QPointF menuPosition(const QRectF &anchor, const QSizeF &size, const QRectF &area, qreal gap)
{
    const qreal x = std::max(area.left(), std::min(anchor.right() - size.width(), area.right() - size.width()));
    qreal y = anchor.bottom() + gap;
    if (y + size.height() > area.bottom()) {
        const qreal above = anchor.top() - gap - size.height();
        y = above >= area.top() ? above : area.bottom() - size.height();
    }
    return {x, std::max(area.top(), y)};
}

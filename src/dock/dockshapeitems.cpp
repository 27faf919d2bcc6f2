#include "dockshapeitems.h"

#include "dockshapes.h"
#include "paintedshadow.h"

#include <QPainter>

void OutlineShape::paint(QPainter *painter)
{
    const QPainterPath path = outline(boundingRect(), m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_fill.alpha() > 0)
        painter->fillPath(path, m_fill);
    if (m_stroke.alpha() > 0 && m_strokeWidth > 0)
        painter->strokePath(path, QPen(m_stroke, m_strokeWidth));
}

QPainterPath DockShapeItem::outline(const QRectF &rect, qreal radius) const
{
    return DockShape::path(rect, radius);
}

QPainterPath BubbleShapeItem::outline(const QRectF &rect, qreal radius) const
{
    return BubbleShape::path(rect, m_arrowY, radius);
}

int BubbleShadowItem::extent() const
{
    return PaintedShadow::extent(m_blurRadius);
}

void BubbleShadowItem::paint(QPainter *painter)
{
    const QSize size = boundingRect().size().toSize();
    if (size.isEmpty())
        return;
    const qreal e = extent();
    const QRectF shape(e, e, size.width() - 2 * e, size.height() - 2 * e);
    const QPainterPath path = BubbleShape::path(shape, m_arrowY + e, m_radius);
    painter->drawImage(QPointF(0, 0), PaintedShadow::render(path, size, m_blurRadius, m_color));
}

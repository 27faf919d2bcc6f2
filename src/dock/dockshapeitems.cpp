#include "dockshapeitems.h"

#include "dockshapes.h"
#include "paintedshadow.h"

#include <QPainter>
#include <QTransform>

void OutlineShape::paint(QPainter *painter) const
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

QImage BubbleShadowItem::render(const QSize &pixels, qreal scale) const
{
    const qreal e = extent();
    const QRectF shape(e, e, width() - 2 * e, height() - 2 * e);
    const QPainterPath path = QTransform::fromScale(scale, scale).map(BubbleShape::path(shape, m_arrowY + e, m_radius));
    QImage shadow = PaintedShadow::render(path, pixels, m_blurRadius * scale, m_color);
    shadow.setDevicePixelRatio(scale);
    return shadow;
}

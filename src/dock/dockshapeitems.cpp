#include "dockshapeitems.h"

#include "dockshapes.h"
#include "paintedshadow.h"

#include <QPainter>

namespace {
void fillAndStroke(QPainter *painter, const QPainterPath &path, const QColor &fill, const QColor &stroke,
                   qreal strokeWidth)
{
    painter->setRenderHint(QPainter::Antialiasing);
    if (fill.alpha() > 0)
        painter->fillPath(path, fill);
    if (stroke.alpha() > 0 && strokeWidth > 0)
        painter->strokePath(path, QPen(stroke, strokeWidth));
}
}

DockShapeItem::DockShapeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &DockShapeItem::appearanceChanged, this, [this] { update(); });
}

void DockShapeItem::paint(QPainter *painter)
{
    fillAndStroke(painter, DockShape::path(boundingRect(), m_radius), m_fill, m_stroke, m_strokeWidth);
}

BubbleShapeItem::BubbleShapeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &BubbleShapeItem::appearanceChanged, this, [this] { update(); });
}

void BubbleShapeItem::paint(QPainter *painter)
{
    fillAndStroke(painter, BubbleShape::path(boundingRect(), m_arrowY, m_radius), m_fill, m_stroke, m_strokeWidth);
}

BubbleShadowItem::BubbleShadowItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &BubbleShadowItem::appearanceChanged, this, [this] { update(); });
}

void BubbleShadowItem::setBlurRadius(qreal radius)
{
    m_blurRadius = radius;
    emit appearanceChanged();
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

#include "ringdialitem.h"

#include <QPainter>

RingDialItem::RingDialItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &RingDialItem::appearanceChanged, this, [this] { update(); });
}

void RingDialItem::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_fill);
    painter->drawEllipse(boundingRect());

    const QRectF ring = boundingRect().adjusted(m_inset, m_inset, -m_inset, -m_inset);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_track, m_lineWidth));
    painter->drawEllipse(ring);
    if (m_progress <= 0)
        return;
    painter->setPen(QPen(m_arc, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter->drawArc(ring, 90 * 16, -qRound(qMin(m_progress, 1.0) * 360 * 16));
}

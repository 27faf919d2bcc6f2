#include "paintedshapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

}

PaintedShape::PaintedShape(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &PaintedShape::changed, this, [this] { update(); });
}

GradientShape::GradientShape(QQuickItem *parent)
    : PaintedShape(parent)
{
}

void GradientShape::setRadius(qreal radius) { assign(m_radius, radius); }
void GradientShape::setStartColor(const QColor &colour) { assign(m_startColor, colour); }
void GradientShape::setEndColor(const QColor &colour) { assign(m_endColor, colour); }
void GradientShape::setStartPoint(QPointF point) { assign(m_startPoint, point); }
void GradientShape::setEndPoint(QPointF point) { assign(m_endPoint, point); }
void GradientShape::setBorderWidth(qreal width) { assign(m_borderWidth, width); }
void GradientShape::setBorderColor(const QColor &colour) { assign(m_borderColor, colour); }
void GradientShape::setShadowColor(const QColor &colour) { assign(m_shadowColor, colour); }
void GradientShape::setShadowRadius(qreal radius) { assign(m_shadowRadius, radius); }
void GradientShape::setShadowOffset(QPointF offset) { assign(m_shadowOffset, offset); }

qreal GradientShape::shadowMargin() const
{
    if (m_shadowColor.alpha() == 0 || m_shadowRadius <= 0)
        return 0;
    return std::ceil(m_shadowRadius + std::max(std::abs(m_shadowOffset.x()), std::abs(m_shadowOffset.y())));
}

void GradientShape::paint(QPainter *painter)
{
    const qreal margin = shadowMargin();
    const QRectF shape = boundingRect().adjusted(margin, margin, -margin, -margin);
    if (shape.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    if (margin > 0)
        paintShadow(painter, shape, m_radius);

    QLinearGradient gradient(shape.topLeft() + QPointF(m_startPoint.x() * shape.width(), m_startPoint.y() * shape.height()),
                             shape.topLeft() + QPointF(m_endPoint.x() * shape.width(), m_endPoint.y() * shape.height()));
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    painter->fillPath(roundedRect(shape, m_radius), gradient);

    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        const qreal half = m_borderWidth / 2;
        painter->setPen(QPen(m_borderColor, m_borderWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(roundedRect(shape.adjusted(half, half, -half, -half), m_radius - half));
    }
}

// A blurred copy of the shape, approximated by stacked outlines from `radius`
// outside the edge to `radius` inside, so coverage falls off smoothly.
void GradientShape::paintShadow(QPainter *painter, const QRectF &shape, qreal radius) const
{
    const int layers = std::max(2, int(std::ceil(m_shadowRadius * 4)));
    QColor layer = m_shadowColor;
    layer.setAlphaF(float(1 - std::pow(1 - m_shadowColor.alphaF(), 1.0 / layers)));
    const QRectF base = shape.translated(m_shadowOffset);
    for (int i = 0; i < layers; ++i) {
        const qreal spread = m_shadowRadius * (1 - 2 * (i + 0.5) / layers);
        painter->fillPath(roundedRect(base.adjusted(-spread, -spread, spread, spread), radius + spread), layer);
    }
}

ArcShape::ArcShape(QQuickItem *parent)
    : PaintedShape(parent)
{
    connect(this, &ArcShape::changed, this,
            [this] { setImplicitSize(m_diameter + m_lineWidth, m_diameter + m_lineWidth); });
}

void ArcShape::setDiameter(qreal diameter) { assign(m_diameter, diameter); }
void ArcShape::setLineWidth(qreal width) { assign(m_lineWidth, width); }
void ArcShape::setFraction(qreal fraction) { assign(m_fraction, fraction); }
void ArcShape::setColor(const QColor &colour) { assign(m_color, colour); }

void ArcShape::paint(QPainter *painter)
{
    const qreal fraction = std::clamp(m_fraction, 0.0, 1.0);
    if (!(fraction > 0) || m_diameter <= 0)
        return;
    const QPointF centre = boundingRect().center();
    const QRectF circle(centre.x() - m_diameter / 2, centre.y() - m_diameter / 2, m_diameter, m_diameter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles counter-clockwise in 1/16 degree: from the top, clockwise.
    painter->drawArc(circle, 90 * 16, -qRound(fraction * 360 * 16));
}

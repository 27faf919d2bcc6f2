#include "paintedshapes.h"

#include <QCache>
#include <QHashFunctions>
#include <QLinearGradient>
#include <QMutex>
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

// Everything a gradient shape's picture depends on.
struct GradientLook {
    qreal width, height, scale, radius;
    quint64 startColor, endColor;
    qreal startX, startY, endX, endY, borderWidth;
    quint64 borderColor, shadowColor;
    qreal shadowRadius, shadowX, shadowY;

    bool operator==(const GradientLook &) const = default;
};

size_t qHash(const GradientLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.width, look.height, look.scale, look.radius, look.startColor, look.endColor,
                      look.startX, look.startY, look.endX, look.endY, look.borderWidth, look.borderColor,
                      look.shadowColor, look.shadowRadius, look.shadowX, look.shadowY);
}

// Recent pictures, up to 1 MiB; a picture on screen shares its pixels with its entry.
struct GradientPictures {
    QMutex mutex;
    QCache<GradientLook, QImage> images{1 << 20};
};

GradientPictures &gradientPictures()
{
    static GradientPictures pictures;
    return pictures;
}

}

QImage PaintedShape::render(const QSize &pixels, qreal scale) const
{
    return picture(pixels, scale, [this](QPainter *painter) { paint(painter); });
}

QImage PaintedShape::picture(const QSize &pixels, qreal scale, const std::function<void(QPainter *)> &draw)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        draw(&painter);
    }
    return image;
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

QImage GradientShape::render(const QSize &pixels, qreal scale) const
{
    const GradientLook look{width(), height(), scale, m_radius, quint64(m_startColor.rgba64()),
                            quint64(m_endColor.rgba64()), m_startPoint.x(), m_startPoint.y(), m_endPoint.x(),
                            m_endPoint.y(), m_borderWidth, quint64(m_borderColor.rgba64()),
                            quint64(m_shadowColor.rgba64()), m_shadowRadius, m_shadowOffset.x(), m_shadowOffset.y()};
    GradientPictures &pictures = gradientPictures();
    {
        const QMutexLocker lock(&pictures.mutex);
        if (const QImage *image = pictures.images.object(look))
            return *image;
    }
    const QImage image = PaintedShape::render(pixels, scale);
    const QMutexLocker lock(&pictures.mutex);
    pictures.images.insert(look, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

qreal GradientShape::shadowMargin() const
{
    if (m_shadowColor.alpha() == 0 || m_shadowRadius <= 0)
        return 0;
    return std::ceil(m_shadowRadius + std::max(std::abs(m_shadowOffset.x()), std::abs(m_shadowOffset.y())));
}

void GradientShape::paint(QPainter *painter) const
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

void ArcShape::paint(QPainter *painter) const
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

#include "statusdrawing.h"

#include "formatters.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal minimumSweep = 8;

QRectF circleAround(QPointF centre, qreal radius)
{
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

}

namespace StatusDrawing {

SystemColors SystemColors::forLabel(const QColor &label)
{
    if (label.lightnessF() > 0.5)
        return {QColor(48, 209, 88), QColor(255, 159, 10), QColor(255, 69, 58)};
    return {QColor(52, 199, 89), QColor(255, 149, 0), QColor(255, 59, 48)};
}

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor ringColor(double value, const SystemColors &system)
{
    if (value >= 85)
        return system.red;
    if (value >= 60)
        return system.orange;
    return system.green;
}

void drawTrack(QPainter &painter, QPointF centre, qreal radius, qreal lineWidth)
{
    QPen pen = painter.pen();
    pen.setWidthF(lineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circleAround(centre, radius));
}

void drawUsage(QPainter &painter, QPointF centre, qreal radius, qreal lineWidth, std::optional<double> value,
               const SystemColors &system)
{
    if (!value)
        return;
    const QColor colour = ringColor(*value, system);
    const double fraction = std::clamp(*value / 100.0, 0.0, 1.0);
    if (!(fraction > 0)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(centre.x(), centre.y() - radius), lineWidth / 2, lineWidth / 2);
        return;
    }
    // Qt counts angles counter-clockwise in 1/16 degree.
    const qreal sweep = std::max(minimumSweep, fraction * 360);
    painter.setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(circleAround(centre, radius), 90 * 16, -qRound(sweep * 16));
}

QColor valueColor(const StatusIconRenderer::Segment &segment, const QColor &label, const SystemColors &system)
{
    if (!segment.shown)
        return withAlpha(label, 0.6);
    if (segment.stale)
        return withAlpha(label, 0.55);
    // Below the first threshold the number is plain text, not green.
    return *segment.shown >= 60 ? ringColor(*segment.shown, system) : label;
}

QString valueText(std::optional<double> shown)
{
    return shown ? wholePercentText(*shown) : QStringLiteral("\u2013");
}

}

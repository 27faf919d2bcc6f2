#include "roundedrectpath.h"

#include <algorithm>

QString roundedRectPath(const QRectF &rect, qreal radius)
{
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return {};
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    const auto n = [](qreal value) { return QString::number(value, 'g', 10); };
    const QString arc = QStringLiteral(" A%1,%1 0 0 1 ").arg(n(r));
    const qreal left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    // Clockwise from the top edge.
    return QStringLiteral("M%1,%2 H%3").arg(n(left + r), n(top), n(right - r)) + arc
        + QStringLiteral("%1,%2 V%3").arg(n(right), n(top + r), n(bottom - r)) + arc
        + QStringLiteral("%1,%2 H%3").arg(n(right - r), n(bottom), n(left + r)) + arc
        + QStringLiteral("%1,%2 V%3").arg(n(left), n(bottom - r), n(top + r)) + arc
        + QStringLiteral("%1,%2 Z").arg(n(left + r), n(top));
}

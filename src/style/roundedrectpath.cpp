#include "roundedrectpath.h"

#include <algorithm>

QString roundedRectPath(const QRectF &rect, qreal radius, bool openTop, bool openBottom)
{
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return {};
    // Corners at one end only may take the whole height.
    const qreal room = openTop || openBottom ? std::min(rect.width() / 2, rect.height())
                                             : std::min(rect.width(), rect.height()) / 2;
    const qreal r = std::clamp(radius, 0.0, room);
    const auto n = [](qreal value) { return QString::number(value, 'g', 10); };
    const QString arc = QStringLiteral(" A%1,%1 0 0 1 ").arg(n(r));
    const qreal left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    // Clockwise from the top edge; an open edge is passed over with a move.
    QString path = openTop ? QStringLiteral("M%1,%2").arg(n(right), n(top))
                           : QStringLiteral("M%1,%2 H%3").arg(n(left + r), n(top), n(right - r)) + arc
            + QStringLiteral("%1,%2").arg(n(right), n(top + r));
    path += QStringLiteral(" V%1").arg(n(openBottom ? bottom : bottom - r));
    path += openBottom ? QStringLiteral(" M%1,%2").arg(n(left), n(bottom))
                       : arc + QStringLiteral("%1,%2 H%3").arg(n(right - r), n(bottom), n(left + r)) + arc
            + QStringLiteral("%1,%2").arg(n(left), n(bottom - r));
    path += QStringLiteral(" V%1").arg(n(openTop ? top : top + r));
    if (!openTop)
        path += arc + QStringLiteral("%1,%2").arg(n(left + r), n(top));
    if (!openTop && !openBottom)
        path += QStringLiteral(" Z");
    return path;
}

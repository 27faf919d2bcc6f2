#include "dockplacement.h"

#include <algorithm>

namespace DockPlacement {

namespace {

// Panels round the end of their range differently (last pixel or one past
// it), so a range that only touches a monitor by a pixel is not on it.
bool coversRange(int start, int end, int from, int to)
{
    return std::min(end, to) - std::max(start, from) >= 1;
}

}

std::optional<Strut> Strut::fromValues(const QList<quint32> &values, const QSize &screenSize)
{
    auto at = [&](int i) { return int(std::min<quint32>(values[i], 1u << 20)); };
    if (values.size() >= 12) {
        return Strut{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11)};
    }
    if (values.size() == 4) {
        const int lastX = screenSize.width() - 1;
        const int lastY = screenSize.height() - 1;
        return Strut{at(0), at(1), at(2), at(3), 0, lastY, 0, lastY, 0, lastX, 0, lastX};
    }
    return std::nullopt;
}

QRect usableArea(const QRect &monitor, const QSize &screenSize, const QList<Strut> &struts,
                 const std::optional<QRect> &workArea)
{
    if (struts.isEmpty()) {
        const QRect within = workArea ? monitor.intersected(*workArea) : monitor;
        return within.isEmpty() ? monitor : within;
    }
    int left = monitor.left();
    int right = monitor.right();
    int top = monitor.top();
    int bottom = monitor.bottom();
    for (const Strut &strut : struts) {
        if (strut.top > monitor.top() && coversRange(strut.topStartX, strut.topEndX, monitor.left(), monitor.right()))
            top = std::max(top, strut.top);
        if (strut.bottom > 0 && coversRange(strut.bottomStartX, strut.bottomEndX, monitor.left(), monitor.right())
            && screenSize.height() - strut.bottom <= monitor.bottom())
            bottom = std::min(bottom, screenSize.height() - strut.bottom - 1);
        if (strut.left > monitor.left()
            && coversRange(strut.leftStartY, strut.leftEndY, monitor.top(), monitor.bottom()))
            left = std::max(left, strut.left);
        if (strut.right > 0 && coversRange(strut.rightStartY, strut.rightEndY, monitor.top(), monitor.bottom())
            && screenSize.width() - strut.right <= monitor.right())
            right = std::min(right, screenSize.width() - strut.right - 1);
    }
    const QRect usable(QPoint(left, top), QPoint(right, bottom));
    return usable.isValid() ? usable : monitor;
}

Placement place(const QRect &usable, const std::optional<QPoint> &tray)
{
    const QRect frame(usable.right() + 1 - panelWidth, usable.top(), panelWidth, usable.height());
    const bool nearBottom = tray && tray->y() > usable.center().y();
    return {frame, nearBottom ? Edge::bottom : Edge::top};
}

QRect refit(const QRect &asked, const QRect &actual, const QRect &usable)
{
    const int x = std::max(usable.left(), std::min(actual.x(), usable.right() + 1 - asked.width()));
    const int y = std::clamp(actual.y(), usable.top(), usable.bottom());
    return {x, y, asked.width(), std::min(asked.height(), usable.bottom() + 1 - y)};
}

}

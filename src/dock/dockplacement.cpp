/*
 * Turns the room that desktop panels take into the rectangle the dock may fill, then places the
 * dock in it. Panel values or panel windows become Struts, usableArea takes these off one monitor,
 * and place puts the frame at the right edge of what is left. Once the window manager has chosen a
 * position, monitorOf finds the monitor and refit trims the frame to the usable area. No function
 * keeps state between calls.
 */
#include "dockplacement.h"

#include <algorithm>

namespace DockPlacement {

namespace {

// Panels round the end of their range differently (last pixel or one past
// it), so a range that only touches a monitor by a pixel is not on it.
bool coversRange(int start, int end, int from, int to)
{
    // Both ends are passed as last pixels, so one shared pixel gives 0 and two give 1. A range of
    // 1919 to 3839 against a monitor of 0 to 1919 gives 1919 - 1919 = 0: not covered.
    return std::min(end, to) - std::max(start, from) >= 1;
}

}

QPoint Scale::toDevice(const QPoint &logical) const
{
    // With origin 1920 and ratio 2, a logical x of 2020 lies 100 from the origin and becomes 1920
    // + 200 = 2120.
    return origin + (logical - origin) * ratio;
}

QRect Scale::toDevice(const QRect &logical) const
{
    // Position and size are rounded separately, so with a fractional ratio the far edge can differ
    // by a pixel from that of the converted corner.
    return {toDevice(logical.topLeft()), logical.size() * ratio};
}

QRect Scale::toLogical(const QRect &device) const
{
    return {origin + (device.topLeft() - origin) / ratio, device.size() / ratio};
}

std::optional<Strut> Strut::fromValues(const QList<quint32> &values, const QSize &screenSize)
{
    // The cap of 1048576 keeps a huge quint32 from turning negative as an int, and the sums made
    // with it later from overflowing.
    auto at = [&](int i) { return int(std::min<quint32>(values[i], 1u << 20)); };
    if (values.size() >= 12) {
        return Strut{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11)};
    }
    // The short form has no ranges, so each covers its whole edge: 0 to 1079 and 0 to 1919 on a
    // 1920 x 1080 screen. Lists of any other length below twelve give none.
    if (values.size() == 4) {
        const int lastX = screenSize.width() - 1;
        const int lastY = screenSize.height() - 1;
        return Strut{at(0), at(1), at(2), at(3), 0, lastY, 0, lastY, 0, lastX, 0, lastX};
    }
    return std::nullopt;
}

std::optional<Strut> Strut::ofPanelWindow(const QRect &window, const QRect &monitor, const QSize &screenSize)
{
    const QRect on = window.intersected(monitor);
    if (on.isEmpty())
        return std::nullopt;
    Strut strut;
    // The longer side decides which edge the window belongs to; a square counts as a bar.
    if (on.width() >= on.height()) {
        strut.topStartX = strut.bottomStartX = on.left();
        strut.topEndX = strut.bottomEndX = on.right();
        // Thickness counts from the edge of the whole screen, not the monitor's. A 30-pixel bar on
        // a monitor that starts at y 1080 ends at 1109 and gives a top of 1110.
        if (on.top() == monitor.top())
            strut.top = on.bottom() + 1;
        else if (on.bottom() == monitor.bottom())
            strut.bottom = screenSize.height() - on.top();
        else
            return std::nullopt;
    } else {
        strut.leftStartY = strut.rightStartY = on.top();
        strut.leftEndY = strut.rightEndY = on.bottom();
        if (on.left() == monitor.left())
            strut.left = on.right() + 1;
        else if (on.right() == monitor.right())
            strut.right = screenSize.width() - on.left();
        else
            return std::nullopt;
    }
    return strut;
}

QRect usableArea(const QRect &monitor, const QSize &screenSize, const QList<Strut> &struts,
                 const std::optional<QRect> &workArea, const QList<QRect> &panelWindows)
{
    if (struts.isEmpty()) {
        QList<Strut> taken;
        for (const QRect &window : panelWindows) {
            if (const auto strut = Strut::ofPanelWindow(window, monitor, screenSize))
                taken.append(*strut);
        }
        // The inner call gets a list that is not empty, so it takes the strut path below and the
        // recursion ends there.
        const QRect free = taken.isEmpty() ? monitor : usableArea(monitor, screenSize, taken, std::nullopt);
        const QRect within = workArea ? free.intersected(*workArea) : free;
        // A work area that shares nothing with the free part is ignored rather than leaving no
        // room.
        return within.isEmpty() ? free : within;
    }
    int left = monitor.left();
    int right = monitor.right();
    int top = monitor.top();
    int bottom = monitor.bottom();
    for (const Strut &strut : struts) {
        // A top strut's value is also the first free row. One that ends at or above the monitor's
        // top takes nothing from it.
        if (strut.top > monitor.top() && coversRange(strut.topStartX, strut.topEndX, monitor.left(), monitor.right()))
            top = std::max(top, strut.top);
        // On a screen 1080 high, a bottom strut of 40 takes rows from 1040 on, so the last free
        // row is 1039. A strut that starts below this monitor is skipped.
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
    // Struts that leave no room at all give back the whole monitor.
    return usable.isValid() ? usable : monitor;
}

Placement place(const QRect &usable, const std::optional<QPoint> &tray, qreal ratio)
{
    const int width = qRound(panelWidth * ratio);
    // QRect::right() is the last pixel inside, hence the + 1: with a last pixel of 1919 and a
    // width of 480, x is 1440.
    const QRect frame(usable.right() + 1 - width, usable.top(), width, usable.height());
    const bool nearBottom = tray && tray->y() > usable.center().y();
    return {frame, nearBottom ? Edge::bottom : Edge::top};
}

std::optional<qsizetype> monitorOf(const QList<QRect> &monitors, const QRect &frame)
{
    std::optional<qsizetype> most;
    qint64 mostArea = 0;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        // The centre decides at once, even when an earlier monitor covers a larger part of the
        // frame.
        if (monitors[i].contains(frame.center()))
            return i;
        const QRect on = monitors[i].intersected(frame);
        const qint64 area = qint64(on.width()) * on.height();
        // Starting from 0 with a strict comparison leaves out monitors the frame does not touch,
        // and on a tie the first one stays.
        if (area > mostArea) {
            most = i;
            mostArea = area;
        }
    }
    return most;
}

QRect refit(const QRect &asked, const QRect &actual, const QRect &usable)
{
    // Not std::clamp, because a frame wider than the usable area puts the upper bound below the
    // lower one. Here the left edge then wins: 480 wide in 0 to 399 gives a bound of -80 and an x
    // of 0.
    const int x = std::max(usable.left(), std::min(actual.x(), usable.right() + 1 - asked.width()));
    // The usable area must not be empty, since std::clamp needs its lower bound to be no greater
    // than its upper one.
    const int y = std::clamp(actual.y(), usable.top(), usable.bottom());
    // With y at 100 and a last usable row of 1079, an asked height of 1080 is cut to 980.
    return {x, y, asked.width(), std::min(asked.height(), usable.bottom() + 1 - y)};
}

}

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

// Where the dock goes on a monitor, worked out from what the desktop's panels
// reserve. Plain rectangles in the X server's coordinates; no window system.
namespace DockPlacement {

// The dock panel's fixed width; its height follows the usable area.
inline constexpr int panelWidth = 480;

// The room a panel reserves along the screen's edges (_NET_WM_STRUT_PARTIAL):
// a thickness per edge, measured from the edge of the whole X screen, and for
// each edge the range of pixels along it that the reservation covers.
struct Strut {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int leftStartY = 0;
    int leftEndY = 0;
    int rightStartY = 0;
    int rightEndY = 0;
    int topStartX = 0;
    int topEndX = 0;
    int bottomStartX = 0;
    int bottomEndX = 0;

    // The twelve values of _NET_WM_STRUT_PARTIAL, or the four of _NET_WM_STRUT,
    // which reserve whole edges of a screen of the given size; none otherwise.
    static std::optional<Strut> fromValues(const QList<quint32> &values, const QSize &screenSize);

    bool operator==(const Strut &) const = default;
};

// The part of the monitor that no panel covers: the monitor less the struts of
// the panels on it. Without any strut, the monitor within the work area the
// window manager publishes (_NET_WORKAREA), when there is one.
QRect usableArea(const QRect &monitor, const QSize &screenSize, const QList<Strut> &struts,
                 const std::optional<QRect> &workArea);

// The edge of the usable area the dock's strip and bubble hang from: the one
// nearest the tray (or the pointer), so they open beside it.
enum class Edge { top, bottom };

struct Placement {
    QRect frame;
    Edge edge = Edge::top;

    bool operator==(const Placement &) const = default;
};

// The dock at the usable area's right edge, as high as the usable area.
Placement place(const QRect &usable, const std::optional<QPoint> &tray);

// The frame to ask for when the window manager put the dock somewhere else
// than asked: its place kept as far as the usable area allows, its height cut
// so that it ends inside that area. The same frame when it fits.
QRect refit(const QRect &asked, const QRect &actual, const QRect &usable);

}

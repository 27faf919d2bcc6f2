#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

// Where the dock goes on a monitor, worked out from what the desktop's panels
// reserve. Plain rectangles in the X server's device pixels; no window system.
namespace DockPlacement {

// The dock panel's fixed width in Qt's pixels; its height follows the usable area.
inline constexpr int panelWidth = 480;

// How Qt maps one screen's device pixels to its own: the screen keeps its
// origin, and distances from it are divided by the screen's pixel ratio.
// Every screen has its own origin and ratio, so a rectangle converts with the
// screen it lies on, never with another.
struct Scale {
    QPoint origin;
    qreal ratio = 1;

    QPoint toDevice(const QPoint &logical) const;
    QRect toDevice(const QRect &logical) const;
    QRect toLogical(const QRect &device) const;
};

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
    // The room a panel window that reserves none takes: the edge of the
    // monitor it lies along (a bar along the top or bottom, a column along a
    // side), over the pixels it covers. None when it is not at an edge.
    static std::optional<Strut> ofPanelWindow(const QRect &window, const QRect &monitor, const QSize &screenSize);

    bool operator==(const Strut &) const = default;
};

// The part of the monitor that no panel covers: the monitor less the struts of
// the panels on it. Where no panel reserves room, the monitor less the panel
// windows along its edges (dock-type windows, a window manager's own bar),
// within the work area the window manager publishes (_NET_WORKAREA), when
// there is one: fluxbox's toolbar reserves nothing and leaves the work area whole.
QRect usableArea(const QRect &monitor, const QSize &screenSize, const QList<Strut> &struts,
                 const std::optional<QRect> &workArea, const QList<QRect> &panelWindows = {});

// The edge of the usable area the dock's strip and bubble hang from: the one
// nearest the tray (or the pointer), so they open beside it.
enum class Edge { top, bottom };

struct Placement {
    QRect frame;
    Edge edge = Edge::top;

    bool operator==(const Placement &) const = default;
};

// The dock at the usable area's right edge, as high as the usable area, on a
// screen of the given pixel ratio.
Placement place(const QRect &usable, const std::optional<QPoint> &tray, qreal ratio = 1);

// The monitor a window manager put the dock on: the one holding the frame's
// centre, else the one it covers most; none when it is on no monitor. A
// Wayland compositor picks the output of an X11 window itself (sway: the
// focused one), which X11 cannot tell beforehand.
std::optional<qsizetype> monitorOf(const QList<QRect> &monitors, const QRect &frame);

// The frame to ask for when the window manager put the dock somewhere else
// than asked: its place kept as far as the usable area allows, its height cut
// so that it ends inside that area. The same frame when it fits.
QRect refit(const QRect &asked, const QRect &actual, const QRect &usable);

}

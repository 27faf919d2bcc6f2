#pragma once

#include "dockplacement.h"

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;
class QWindow;

// What the X server says about the desktop's panels, in device pixels: the
// size of the whole X screen, the struts of every shown window that reserves
// room, where the shown panel windows that reserve none are, and the work area
// the window manager publishes for the current desktop, if any.
struct DesktopPanels {
    QSize screenSize;
    QList<DockPlacement::Strut> struts;
    QList<QRect> panelWindows;
    std::optional<QRect> workArea;
};

// None where the application does not run on X11.
std::optional<DesktopPanels> readDesktopPanels();

// How Qt converts between the screen's device pixels and its own.
DockPlacement::Scale scaleOf(const QScreen &screen);

// The part of the screen that no panel covers, in device pixels. Qt's own
// availableGeometry() is the whole screen as soon as there is more than one
// on X11, so on X11 this asks the X server; elsewhere it is Qt's answer.
QRect usableDeviceArea(const QScreen &screen);

// Where the shown window really is, in device pixels, as the X server says: Qt
// may still hold the place it had inside the window manager's frame before the
// frame was moved. None where the application does not run on X11.
std::optional<QRect> placedDeviceGeometry(const QWindow &window);

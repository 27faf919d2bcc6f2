#pragma once

#include "dockplacement.h"

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;
class QWindow;

// What the X server says about the desktop's panels: the size of the whole X
// screen, the struts of every shown window that reserves room, and the work
// area the window manager publishes for the current desktop, if any.
struct DesktopPanels {
    QSize screenSize;
    QList<DockPlacement::Strut> struts;
    std::optional<QRect> workArea;
};

// None where the application does not run on X11.
std::optional<DesktopPanels> readDesktopPanels();

// The part of the screen that no panel covers, in Qt's coordinates. Qt's own
// availableGeometry() is the whole screen as soon as there is more than one
// on X11, so on X11 this asks the X server; elsewhere it is Qt's answer.
QRect usableArea(const QScreen &screen);

// Where the shown window really is, in Qt's coordinates. On X11 this asks the
// X server: Qt may still hold the place it had inside the window manager's
// frame before the frame was moved. Elsewhere it is Qt's answer.
QRect placedGeometry(const QWindow &window);

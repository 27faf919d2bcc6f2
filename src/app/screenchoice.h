#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class QScreen;
class StatusItem;

// Which screen the dock opens on.
namespace ScreenChoice {

// The index of the first area holding the point, in list order.
std::optional<qsizetype> firstContaining(const QList<QRect> &areas, const QPoint &point);

// The index of the area a click on a tray icon opens the dock on: the one that
// holds the centre of the icon; when the tray does not tell where the icon is
// (a StatusNotifierItem) or it lies on no area, the one under the pointer at
// the click; none when the pointer is on no area either.
std::optional<qsizetype> forClick(const QList<QRect> &areas, const QRect &icon, const QPoint &pointer);

// The first screen whose area holds the point; none when no screen does.
QScreen *screenAt(const QPoint &point);

// The screen under the mouse pointer.
QScreen *screenAtMouse();

// The screen that holds the centre of the tray icon; none when the tray does
// not tell where the icon is.
QScreen *screenOf(const StatusItem &icon);

// The screen a click on the tray icon opens the dock on (forClick above).
QScreen *screenOfClick(const StatusItem &icon);

// Where the tray is, to open the dock beside it: the centre of the icon, or
// the pointer when the tray does not tell where the icon is.
QPoint trayPoint(const StatusItem *icon);

}

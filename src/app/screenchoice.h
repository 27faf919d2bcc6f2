#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class QScreen;
class QSystemTrayIcon;

// Which screen the dock opens on.
namespace ScreenChoice {

// The index of the first area holding the point, in list order.
std::optional<qsizetype> firstContaining(const QList<QRect> &areas, const QPoint &point);

// The first screen whose area holds the point; none when no screen does.
QScreen *screenAt(const QPoint &point);

// The screen under the mouse pointer.
QScreen *screenAtMouse();

// The screen that holds the centre of the tray icon; none when the tray does
// not tell where the icon is.
QScreen *screenOf(const QSystemTrayIcon &icon);

}

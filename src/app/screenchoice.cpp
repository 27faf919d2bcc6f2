#include "screenchoice.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

#include <algorithm>

namespace ScreenChoice {

std::optional<qsizetype> firstContaining(const QList<QRect> &areas, const QPoint &point)
{
    const auto found = std::find_if(areas.begin(), areas.end(), [&](const QRect &area) { return area.contains(point); });
    if (found == areas.end())
        return std::nullopt;
    return found - areas.begin();
}

QScreen *screenAt(const QPoint &point)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> areas;
    for (const QScreen *screen : screens)
        areas.append(screen->geometry());
    const auto index = firstContaining(areas, point);
    return index ? screens[*index] : nullptr;
}

QScreen *screenAtMouse()
{
    return screenAt(QCursor::pos());
}

QScreen *screenOf(const QSystemTrayIcon &icon)
{
    const QRect area = icon.geometry();
    return area.isValid() ? screenAt(area.center()) : nullptr;
}

}

#include "screenchoice.h"

#include "statusitem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace ScreenChoice {

std::optional<qsizetype> firstContaining(const QList<QRect> &areas, const QPoint &point)
{
    const auto found = std::find_if(areas.begin(), areas.end(), [&](const QRect &area) { return area.contains(point); });
    if (found == areas.end())
        return std::nullopt;
    return found - areas.begin();
}

std::optional<qsizetype> forClick(const QList<QRect> &areas, const QRect &icon, const QPoint &pointer)
{
    if (icon.isValid()) {
        if (const auto index = firstContaining(areas, icon.center()))
            return index;
    }
    return firstContaining(areas, pointer);
}

namespace {

QList<QRect> screenAreas(const QList<QScreen *> &screens)
{
    QList<QRect> areas;
    for (const QScreen *screen : screens)
        areas.append(screen->geometry());
    return areas;
}

}

QScreen *screenAt(const QPoint &point)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto index = firstContaining(screenAreas(screens), point);
    return index ? screens[*index] : nullptr;
}

QScreen *screenAtMouse()
{
    return screenAt(QCursor::pos());
}

QScreen *screenOf(const StatusItem &icon)
{
    const QRect area = icon.geometry();
    return area.isValid() ? screenAt(area.center()) : nullptr;
}

QScreen *screenOfClick(const StatusItem &icon)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto index = forClick(screenAreas(screens), icon.geometry(), QCursor::pos());
    return index ? screens[*index] : nullptr;
}

QPoint trayPoint(const StatusItem *icon)
{
    const QRect area = icon ? icon->geometry() : QRect();
    return area.isValid() ? area.center() : QCursor::pos();
}

}

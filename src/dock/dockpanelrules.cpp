#include "dockpanelrules.h"

#include "dockshapes.h"

#include <Qt>

QRect dockFrame(const QRect &screenGeometry, const QRect &availableGeometry)
{
    return {screenGeometry.x() + screenGeometry.width() - dockPanelWidth, availableGeometry.y(), dockPanelWidth,
            availableGeometry.height()};
}

bool escapeClosesDock(int key, bool inDockWindow, bool editingText)
{
    return key == Qt::Key_Escape && inDockWindow && !editingText;
}

QRegion dockInputRegion(const QRectF &strip, qreal stripRadius, const QRectF &bubble)
{
    QRegion region(DockShape::path(strip, stripRadius).toFillPolygon().toPolygon());
    if (!bubble.isEmpty())
        region += bubble.toAlignedRect();
    return region;
}

#include "dockpanelrules.h"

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

/*
 * Works out what Escape does in the dock, and turns the strip's and the bubble's painted paths
 * into the region that bounds them.
 */
#include "dockpanelrules.h"

#include "dockshapes.h"

#include <Qt>

EscapeAction escapeAction(int key, bool inDockWindow, bool editingText, bool popupOpen)
{
    if (key != Qt::Key_Escape || !inDockWindow || editingText)
        return EscapeAction::passOn;
    return popupOpen ? EscapeAction::closePopup : EscapeAction::closeDock;
}

QRegion dockOutline(const QRectF &strip, qreal stripRadius, const QRectF &bubble, qreal arrowY, qreal bubbleRadius)
{
    QRegion region(DockShape::path(strip, stripRadius).toFillPolygon().toPolygon());
    // An empty bubble rectangle adds nothing, so the outline is then the strip alone.
    if (!bubble.isEmpty())
        region += QRegion(BubbleShape::path(bubble, arrowY, bubbleRadius).toFillPolygon().toPolygon());
    return region;
}

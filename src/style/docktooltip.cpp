#include "docktooltip.h"

#include <QQuickItem>
#include <QToolTip>

void DockToolTip::show(QQuickItem *item, const QString &text)
{
    if (!item)
        return;
    QToolTip::showText(item->mapToGlobal(QPointF(item->width() / 2, item->height())).toPoint(), text);
}

void DockToolTip::hide()
{
    QToolTip::hideText();
}

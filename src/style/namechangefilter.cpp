#include "namechangefilter.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtGui/private/qguiapplication_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;

// An installed handler takes the events instead of the platform's bridge, so
// the events that pass go on to the bridge from here.
void update(QAccessibleEvent *event)
{
    if (!NameChangeFilter::passes(*event))
        return;
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    if (QPlatformAccessibility *bridge = QGuiApplicationPrivate::platformIntegration()->accessibility())
        bridge->notifyAccessibilityUpdate(event);
}

}

void NameChangeFilter::install()
{
    static const bool installed = [] {
        previousHandler = QAccessible::installUpdateHandler(update);
        return true;
    }();
    Q_UNUSED(installed);
}

bool NameChangeFilter::passes(const QAccessibleEvent &event)
{
    if (event.type() != QAccessible::NameChanged)
        return true;
    const auto *item = qobject_cast<const QQuickItem *>(event.object());
    return !item || QQuickItemPrivate::get(item)->componentComplete;
}

#include "titledpopup.h"

#include <QtQuick/private/qquickaccessibleattached_p.h>

TitledPopup::TitledPopup(QObject *parent)
    : QQuickPopup(parent)
{
}

QString TitledPopup::title() const
{
    return m_title;
}

void TitledPopup::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    // On the item that shows the pop-up, as an item's own Accessible.name.
    if (auto *accessible = qobject_cast<QQuickAccessibleAttached *>(
            qmlAttachedPropertiesObject<QQuickAccessibleAttached>(popupItem(), true)))
        accessible->setName(title);
    emit titleChanged();
}

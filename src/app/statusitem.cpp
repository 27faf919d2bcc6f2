#include "statusitem.h"

#include "statusnotifieritem.h"
#include "trayiconitem.h"

StatusItem *StatusItem::create(QObject *parent)
{
    if (StatusNotifierItem::hostAvailable())
        return new StatusNotifierItem(parent);
    return new TrayIconItem(parent);
}

QString StatusItem::titleFor(const std::optional<QString> &accountName)
{
    const QString application = QStringLiteral("Quotaring");
    return accountName ? application + QStringLiteral(" — ") + *accountName : application;
}

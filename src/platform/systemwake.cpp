#include "systemwake.h"

#include <QDBusConnection>

SystemWake &SystemWake::instance()
{
    static SystemWake wake;
    return wake;
}

SystemWake::SystemWake()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(prepareForSleep(bool)));
}

void SystemWake::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        emit woke();
}

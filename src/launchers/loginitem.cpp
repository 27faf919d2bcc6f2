#include "loginitem.h"

#include "desktopentry.h"
#include "filewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

QString autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString entryPath()
{
    return autostartFolder() + QStringLiteral("/quotaring.desktop");
}

std::optional<LoginItemError> writeEntry()
{
    if (!QDir().mkpath(autostartFolder()))
        return LoginItemError{QStringLiteral("The autostart folder %1 could not be created.").arg(autostartFolder())};
    const QByteArray entry = autostartEntry(QCoreApplication::applicationFilePath());
    if (const auto failure = FileWriter::replaceNow(entryPath(), entry))
        return LoginItemError{*failure};
    return std::nullopt;
}

std::optional<LoginItemError> removeEntry()
{
    QFile file(entryPath());
    if (!file.exists())
        return std::nullopt;
    if (!file.remove())
        return LoginItemError{file.errorString()};
    return std::nullopt;
}

}

std::optional<LoginItemError> setLaunchAtLogin(bool enabled)
{
    return enabled ? writeEntry() : removeEntry();
}

bool launchAtLoginEnabled()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !isHiddenEntry(file.readAll());
}

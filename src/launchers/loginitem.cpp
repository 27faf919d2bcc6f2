#include "loginitem.h"

#include "desktopentry.h"
#include "filewriter.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QString autostartFolder()
{
    return configHome() + QStringLiteral("/autostart");
}

QString entryPath()
{
    return autostartFolder() + QStringLiteral("/quotaring.desktop");
}

QString programOrThis(const QString &program)
{
    return program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
}

std::optional<LoginItemError> writeEntry(const QString &program)
{
    if (!QDir().mkpath(autostartFolder()))
        return LoginItemError{QStringLiteral("The autostart folder %1 could not be created.").arg(autostartFolder())};
    const std::optional<QByteArray> entry = autostartEntry(program);
    if (!entry)
        return LoginItemError{QStringLiteral("The desktop cannot start a program whose path contains \u201C%\u201D; "
                                             "move Quotaring to another folder.")};
    if (const auto failure = FileWriter::replaceNow(entryPath(), *entry))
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

std::optional<LoginItemError> setLaunchAtLogin(bool enabled, const QString &program)
{
    return enabled ? writeEntry(programOrThis(program)) : removeEntry();
}

bool launchAtLoginEnabled(const QString &program)
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return startsProgram(file.readAll(), programOrThis(program));
}

#include "paths.h"

#include <QDir>
#include <QStandardPaths>

QString appSupportDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = base + QStringLiteral("/Quotaring");
    QDir().mkpath(folder);
    return folder;
}

QString normalizedPath(const QString &text)
{
    QString path = text.trimmed();
    const QString home = QDir::homePath();
    if (path == QLatin1String("~"))
        path = home;
    else if (path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString homeAbbreviated(const QString &path, const QString &home)
{
    if (home.isEmpty() || !path.startsWith(home))
        return path;
    const QString rest = path.mid(home.size());
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        return path;
    return QLatin1Char('~') + rest;
}

QString homeAbbreviated(const QString &path)
{
    return homeAbbreviated(path, QDir::homePath());
}

QString profileFolder(const std::optional<QString> &configDir)
{
    return configDir ? *configDir : QDir::homePath() + QStringLiteral("/.claude");
}

QString shownProfileFolder(const std::optional<QString> &configDir)
{
    return configDir ? homeAbbreviated(*configDir) : QStringLiteral("~/.claude (default)");
}

#include "paths.h"

#include "ownfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString appSupportDirectory()
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base
    // directory specification says; Qt would take it as it stands.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = base + QStringLiteral("/Quotaring");
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, OwnFiles::folderMode);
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

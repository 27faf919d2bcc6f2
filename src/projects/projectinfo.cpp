#include "projectinfo.h"

#include <algorithm>

QString folderName(const QString &path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

bool containsPath(const QStringList &paths, const QString &path)
{
    return std::any_of(paths.begin(), paths.end(), [&](const QString &p) { return canonicallyEqual(p, path); });
}

#include "paths.h"

#include "ownfiles.h"
#include "text.h"
#include "trimmed.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::optional<QString> absoluteFolder(const char *variable)
{
    const QString named = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(named) ? std::optional(named) : std::nullopt;
}

}

QString configHome()
{
    return absoluteFolder("XDG_CONFIG_HOME").value_or(QDir::homePath() + QStringLiteral("/.config"));
}

QString dataHome()
{
    return absoluteFolder("XDG_DATA_HOME").value_or(QDir::homePath() + QStringLiteral("/.local/share"));
}

QString cacheHome()
{
    return absoluteFolder("XDG_CACHE_HOME").value_or(QDir::homePath() + QStringLiteral("/.cache"));
}

std::optional<QString> runtimeFolder()
{
    return absoluteFolder("XDG_RUNTIME_DIR");
}

QString appSupportPath()
{
    return dataHome() + QStringLiteral("/Quotaring");
}

QString appSupportDirectory()
{
    const QString folder = appSupportPath();
    OwnFiles::makeFolder(folder);
    return folder;
}

namespace {

bool isPathSpace(QChar character)
{
    return character.isSpace() || character == QChar(0xFEFF);
}

// The path by its text: "." pieces and empty ones dropped, ".." taking away
// the piece before it ("/.." is "/"); a relative path that ends up empty is ".".
QString cleaned(const QString &path)
{
    if (path.isEmpty())
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QStringList pieces;
    for (const QString &piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("."))
            continue;
        if (piece != QLatin1String(".."))
            pieces.append(piece);
        else if (!pieces.isEmpty() && pieces.last() != QLatin1String(".."))
            pieces.removeLast();
        else if (!absolute)
            pieces.append(piece);
    }
    const QString joined = pieces.join(QLatin1Char('/'));
    if (absolute)
        return QLatin1Char('/') + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

// Where a path leads once every link on it is followed; empty when nothing is there.
QString realFolder(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

}

QString trimmedPath(const QString &text)
{
    return trimmedBy(text, isPathSpace);
}

QString normalizedPath(const QString &text, const QString &home)
{
    // Cleaning can leave white space at an end ("/a/b /" is "/a/b "), which a
    // second pass would trim: the rule is applied until the path stays as it
    // is, so that a stored path normalizes to itself.
    QString path = text;
    for (;;) {
        QString next = trimmedPath(path);
        if (next == QLatin1String("~"))
            next = home;
        else if (next.startsWith(QLatin1String("~/")))
            next = home + next.mid(1);
        next = cleaned(next);
        if (next == path)
            return path;
        path = next;
    }
}

QString normalizedPath(const QString &text)
{
    return normalizedPath(text, QDir::homePath());
}

std::optional<QString> chosenProfileFolder(const QString &text, const QString &home)
{
    const QString path = normalizedPath(text, home);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

std::optional<QString> chosenProfileFolder(const QString &text)
{
    return chosenProfileFolder(text, QDir::homePath());
}

bool sameProfileFolder(const QString &a, const QString &b)
{
    const QString first = cleaned(a);
    const QString second = cleaned(b);
    if (canonicallyEqual(first, second))
        return true;
    const QString real = realFolder(first);
    return !real.isEmpty() && real == realFolder(second);
}

bool sameProfileFolder(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || sameProfileFolder(*a, *b);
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

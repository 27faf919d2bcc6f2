/*
 * Resolves a Tool to a program path, and a bare name to an executable in the search folders.
 * Overrides live in one static guarded by a mutex and win over the system's own places. The lock
 * is held only while they are read or changed, not during file lookups.
 */
#include "toolpaths.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

namespace {

struct Overrides {
    QMutex mutex;
    QHash<Tool, QString> paths;
    // Unset means PATH; a list that is set but empty means no folders at all.
    std::optional<QStringList> searchPath;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

QString fixedPath(Tool tool)
{
    switch (tool) {
    case Tool::security: return QStringLiteral("/usr/bin/security");
    case Tool::git: return QStringLiteral("/usr/bin/git");
    case Tool::systemctl: return QStringLiteral("/usr/bin/systemctl");
    case Tool::pkexec: return QStringLiteral("/usr/bin/pkexec");
    }
    Q_UNREACHABLE();
}

// systemctl runs as root inside the administrator command, so it never comes
// from the user's PATH.
bool searchedOnPath(Tool tool)
{
    return tool == Tool::git;
}

}

namespace ToolPaths {

QString path(Tool tool)
{
    {
        QMutexLocker lock(&overrides().mutex);
        const auto it = overrides().paths.constFind(tool);
        // An override is returned unchecked; isAvailable tests whether it can run.
        if (it != overrides().paths.constEnd())
            return *it;
    }
    const QString fixed = fixedPath(tool);
    if (!searchedOnPath(tool) || QFileInfo(fixed).isExecutable())
        return fixed;
    // Searches the process's PATH directly, so the folders given to setSearchPathOverride do not
    // affect git.
    const QString found = QStandardPaths::findExecutable(QFileInfo(fixed).fileName());
    // With git found nowhere, the fixed path still gives callers a definite name to try.
    return found.isEmpty() ? fixed : found;
}

bool isAvailable(Tool tool)
{
    return QFileInfo(path(tool)).isExecutable();
}

void setOverride(Tool tool, const QString &path)
{
    QMutexLocker lock(&overrides().mutex);
    overrides().paths.insert(tool, path);
}

void clearOverrides()
{
    QMutexLocker lock(&overrides().mutex);
    overrides().paths.clear();
}

QStringList searchPath()
{
    {
        QMutexLocker lock(&overrides().mutex);
        if (overrides().searchPath)
            return *overrides().searchPath;
    }
    return qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

void setSearchPathOverride(std::optional<QStringList> folders)
{
    QMutexLocker lock(&overrides().mutex);
    // Passing nullopt brings PATH back.
    overrides().searchPath = std::move(folders);
}

QString findOnSearchPath(const QString &name)
{
    const QStringList folders = searchPath();
    // An empty list would make Qt search PATH after all.
    if (folders.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, folders);
}

}

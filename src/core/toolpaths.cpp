#include "toolpaths.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

namespace {

struct Overrides {
    QMutex mutex;
    QHash<Tool, QString> paths;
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
        if (it != overrides().paths.constEnd())
            return *it;
    }
    const QString fixed = fixedPath(tool);
    if (!searchedOnPath(tool) || QFileInfo(fixed).isExecutable())
        return fixed;
    const QString found = QStandardPaths::findExecutable(QFileInfo(fixed).fileName());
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

}

#include "projectgit.h"

#include "filewriter.h"
#include "shell.h"
#include "toolpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray settingsEntry = QByteArrayLiteral(".vscode/settings.json");

QByteArray trimmedOfSpacesAndTabs(QByteArray line)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.isEmpty() && isBlank(line.front()))
        line.remove(0, 1);
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    return line;
}

bool listsSettingsFile(const QByteArray &exclude)
{
    for (const QByteArray &line : exclude.split('\n')) {
        if (trimmedOfSpacesAndTabs(line) == settingsEntry)
            return true;
    }
    return false;
}

}

void addGitExclude(const QString &folder)
{
    const QFileInfo repository(folder + QStringLiteral("/.git"));
    if (!repository.isDir() || repository.isSymLink())
        return;

    const QString path = repository.filePath() + QStringLiteral("/info/exclude");
    QByteArray exclude;
    if (QFileInfo::exists(path)) {
        // The user's own exclude list is extended, never replaced: one that
        // cannot be read is left alone. Bytes, so any encoding survives.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        exclude = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return;
    }
    if (listsSettingsFile(exclude))
        return;

    QDir().mkpath(QFileInfo(path).path());
    if (!exclude.isEmpty() && !exclude.endsWith('\n'))
        exclude += '\n';
    exclude += QByteArrayLiteral("# added by Quotaring\n") + settingsEntry + '\n';
    FileWriter::replaceNow(path, exclude);
}

bool isSettingsTrackedInGit(const QString &folder)
{
    if (!QFileInfo::exists(folder + QStringLiteral("/.git")))
        return false;
    const Shell::Result result = Shell::run(ToolPaths::path(Tool::git),
                                            {QStringLiteral("-c"), QStringLiteral("core.fsmonitor=false"),
                                             QStringLiteral("-c"), QStringLiteral("core.hooksPath=/dev/null"),
                                             QStringLiteral("-C"), folder, QStringLiteral("ls-files"),
                                             QStringLiteral("--error-unmatch"), QString::fromLatin1(settingsEntry)});
    return result.status == 0;
}

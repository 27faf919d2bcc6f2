#include "claudelookup.h"

#include "toolpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStringDecoder>

namespace {

struct Override {
    QMutex mutex;
    std::optional<QStringList> paths;
};

Override &installPathsOverride()
{
    static Override o;
    return o;
}

std::optional<QString> askLoginShell()
{
    QProcess shell;
    shell.setProgram(ToolPaths::path(Tool::zsh));
    shell.setArguments({QStringLiteral("-lc"), QStringLiteral("command -v claude")});
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    shell.start(QIODevice::ReadOnly);
    if (!shell.waitForStarted(-1))
        return std::nullopt;
    shell.waitForFinished(-1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString answer = utf8.decode(shell.readAllStandardOutput());
    if (utf8.hasError())
        answer.clear();
    answer = answer.trimmed();
    if (!answer.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return answer;
}

}

QStringList claudeInstallPaths()
{
    {
        QMutexLocker lock(&installPathsOverride().mutex);
        if (installPathsOverride().paths)
            return *installPathsOverride().paths;
    }
    const QString home = QDir::homePath();
    return {home + QStringLiteral("/.local/bin/claude"), QStringLiteral("/opt/homebrew/bin/claude"),
            QStringLiteral("/usr/local/bin/claude"), home + QStringLiteral("/.claude/local/claude")};
}

void setClaudeInstallPathsOverride(std::optional<QStringList> paths)
{
    QMutexLocker lock(&installPathsOverride().mutex);
    installPathsOverride().paths = std::move(paths);
}

std::optional<QString> findClaude()
{
    for (const QString &path : claudeInstallPaths()) {
        const QFileInfo file(path);
        if (file.isFile() && file.isExecutable())
            return path;
    }
    return askLoginShell();
}

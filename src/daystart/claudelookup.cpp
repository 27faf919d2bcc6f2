#include "claudelookup.h"

#include "toolpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStringDecoder>
#include <QVersionNumber>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

namespace {

struct Override {
    QMutex mutex;
    std::optional<QStringList> paths;
};

Override &systemPathsOverride()
{
    static Override o;
    return o;
}

QStringList systemPaths()
{
    QMutexLocker lock(&systemPathsOverride().mutex);
    if (systemPathsOverride().paths)
        return *systemPathsOverride().paths;
    return {QStringLiteral("/opt/homebrew/bin/claude"), QStringLiteral("/usr/local/bin/claude")};
}

// nvm keeps one folder per Node version ("v20.11.1"); the newest is the one
// a fresh install went to.
QString newestNvmBin(const QString &home)
{
    const QDir versions(home + QStringLiteral("/.nvm/versions/node"));
    const QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (names.isEmpty())
        return {};
    const auto version = [](const QString &name) { return QVersionNumber::fromString(name.mid(1)); };
    const QString newest = *std::max_element(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        return version(a) < version(b);
    });
    return versions.filePath(newest) + QStringLiteral("/bin");
}

QStringList installPaths()
{
    const QString home = QDir::homePath();
    QStringList paths{home + QStringLiteral("/.local/bin/claude")};
    paths += systemPaths();
    paths.append(home + QStringLiteral("/.claude/local/claude"));
    paths.append(home + QStringLiteral("/.npm-global/bin/claude"));
    const QString nvm = newestNvmBin(home);
    if (!nvm.isEmpty())
        paths.append(nvm + QStringLiteral("/claude"));
    paths.append(home + QStringLiteral("/.bun/bin/claude"));
    paths.append(home + QStringLiteral("/.volta/bin/claude"));
    return paths;
}

QString loginShell()
{
    const QString shell = qEnvironmentVariable("SHELL");
    return shell.isEmpty() ? ToolPaths::path(Tool::zsh) : shell;
}

// Interactive as well as login, so that the shell reads the start-up files
// (~/.bashrc, ~/.zshrc) where npm, nvm and the like put their folders on PATH.
std::optional<QString> askLoginShell(std::chrono::milliseconds timeLimit)
{
    QProcess shell;
    shell.setProgram(loginShell());
    shell.setArguments({QStringLiteral("-ilc"), QStringLiteral("command -v claude")});
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    // A session of its own: the interactive shell finds no terminal to take
    // over, and everything it started can be stopped together.
    shell.setChildProcessModifier([] { ::setsid(); });
    shell.start(QIODevice::ReadOnly);
    if (!shell.waitForStarted(-1))
        return std::nullopt;
    if (!shell.waitForFinished(int(timeLimit.count())) && shell.state() != QProcess::NotRunning) {
        ::kill(-pid_t(shell.processId()), SIGKILL);
        shell.waitForFinished(-1);
        return std::nullopt;
    }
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

void setClaudeSystemPathsOverride(std::optional<QStringList> paths)
{
    QMutexLocker lock(&systemPathsOverride().mutex);
    systemPathsOverride().paths = std::move(paths);
}

std::optional<QString> findClaude(std::chrono::milliseconds shellTimeLimit)
{
    for (const QString &path : installPaths()) {
        const QFileInfo file(path);
        if (file.isFile() && file.isExecutable())
            return path;
    }
    return askLoginShell(shellTimeLimit);
}

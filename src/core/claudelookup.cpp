#include "claudelookup.h"

#include "usershell.h"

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

// The last line of a shell's answer that names an executable file: start-up
// files may print a greeting before it, or a farewell after it.
std::optional<QString> executableIn(const QString &answer)
{
    const QStringList lines = answer.split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString path = line->trimmed();
        const QFileInfo file(path);
        if (path.startsWith(QLatin1Char('/')) && file.isFile() && file.isExecutable())
            return path;
    }
    return std::nullopt;
}

std::optional<QString> askShell(const QString &options, std::chrono::milliseconds timeLimit)
{
    QProcess shell;
    shell.setProgram(userShell());
    shell.setArguments({options, QStringLiteral("command -v claude")});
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
    const QString answer = utf8.decode(shell.readAllStandardOutput());
    if (utf8.hasError())
        return std::nullopt;
    return executableIn(answer);
}

// First as a login shell, then as a terminal starts one: a ~/.bash_profile
// that does not read ~/.bashrc hides what ~/.bashrc puts on PATH from the
// login shell. Interactive both times, since that is where npm, nvm and the
// like put their folders on PATH.
std::optional<QString> askUsersShell(std::chrono::milliseconds timeLimit)
{
    if (auto found = askShell(QStringLiteral("-ilc"), timeLimit))
        return found;
    return askShell(QStringLiteral("-ic"), timeLimit);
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
    return askUsersShell(shellTimeLimit);
}

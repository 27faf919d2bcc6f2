#include "claudelookup.h"

#include "lockedvalue.h"
#include "toolpaths.h"
#include "usershell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QVersionNumber>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

namespace {

// Tests' own install places outside the home folder.
LockedValue<std::optional<QStringList>> &systemPathsOverride()
{
    static LockedValue<std::optional<QStringList>> paths;
    return paths;
}

// The path found last, kept for the app's run: asking the user's shell runs
// their start-up files, and whatever those start (an ssh-agent) stays behind.
LockedValue<std::optional<QString>> &found()
{
    static LockedValue<std::optional<QString>> path;
    return path;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

QStringList systemPaths()
{
    if (const std::optional<QStringList> paths = systemPathsOverride().get())
        return *paths;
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
        if (path.startsWith(QLatin1Char('/')) && isExecutableFile(path))
            return path;
    }
    return std::nullopt;
}

// The program, not an alias or a function of that name: those answer
// `command -v` with their definition. fish's `command` looks at programs only.
QString programQuery(const QString &shell)
{
    if (shellSyntax(shell) == ShellSyntax::posix)
        return QStringLiteral("unalias claude 2>/dev/null; unset -f claude 2>/dev/null; command -v claude");
    return QStringLiteral("command -v claude");
}

std::optional<QString> askShell(const QString &options, std::chrono::milliseconds timeLimit)
{
    QProcess shell;
    const QString program = userShell();
    shell.setProgram(program);
    shell.setArguments({options, programQuery(program)});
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
    if (auto answer = askShell(QStringLiteral("-ilc"), timeLimit))
        return answer;
    return askShell(QStringLiteral("-ic"), timeLimit);
}

std::optional<QString> searchClaude(std::chrono::milliseconds shellTimeLimit)
{
    for (const QString &path : installPaths()) {
        if (isExecutableFile(path))
            return path;
    }
    // The app's own PATH before the shell, whose start-up files may start things.
    const QString onPath = ToolPaths::findOnSearchPath(QStringLiteral("claude"));
    if (!onPath.isEmpty())
        return onPath;
    return askUsersShell(shellTimeLimit);
}

}

void setClaudeSystemPathsOverride(std::optional<QStringList> paths)
{
    systemPathsOverride().set(std::move(paths));
}

std::optional<QString> findClaude(std::chrono::milliseconds shellTimeLimit)
{
    const std::optional<QString> kept = found().get();
    if (kept && isExecutableFile(*kept))
        return kept;
    const std::optional<QString> path = searchClaude(shellTimeLimit);
    if (path)
        found().set(path);
    return path;
}

void forgetFoundClaude()
{
    found().set(std::nullopt);
}

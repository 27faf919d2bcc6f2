#include "greetingrunner.h"

#include "claudelookup.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// A child that outlives its stop request this long is killed.
constexpr int killGraceMs = 5000;

QProcessEnvironment greetingEnvironment(const std::optional<QString> &configDir, const QString &claudeFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString profileVariable = QStringLiteral("CLAUDE_CONFIG_DIR");
    if (configDir)
        environment.insert(profileVariable, *configDir);
    else
        environment.remove(profileVariable);
    const QString inherited = environment.value(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    QStringList path{QDir::homePath() + QStringLiteral("/.local/bin"), QStringLiteral("/opt/homebrew/bin"),
                     QStringLiteral("/usr/local/bin"), inherited};
    // An npm-installed `claude` runs on the `node` beside it (nvm keeps one
    // per version), which an app started from the desktop has not on PATH.
    if (!path.contains(claudeFolder))
        path.prepend(claudeFolder);
    environment.insert(QStringLiteral("PATH"), path.join(QLatin1Char(':')));
    return environment;
}

// Claude Code runs a text whose first character is "/" as one of its own
// commands, which sends nothing to the model; anything before the "/" makes
// it a prompt.
bool isClaudeCommand(const QString &message)
{
    return message.startsWith(QLatin1Char('/'));
}

}

GreetingFailure runGreeting(const QString &message, const std::optional<QString> &configDir,
                            std::chrono::milliseconds timeLimit)
{
    if (isClaudeCommand(message))
        return QStringLiteral("refused: starts with /");
    const std::optional<QString> claude = findClaude();
    if (!claude)
        return QStringLiteral("claude not found");

    QProcess process;
    process.setProgram(*claude);
    // After "--" the text is the prompt even when it looks like an option.
    process.setArguments({QStringLiteral("-p"), QStringLiteral("--model"), QStringLiteral("haiku"),
                          QStringLiteral("--"), message});
    process.setProcessEnvironment(greetingEnvironment(configDir, QFileInfo(*claude).absolutePath()));
    process.setWorkingDirectory(appSupportDirectory());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return QStringLiteral("claude could not start");

    if (!process.waitForFinished(int(timeLimit.count())) && process.state() != QProcess::NotRunning) {
        // Over its time: asked to stop, and killed if it will not, so a hung
        // child never holds the run.
        process.terminate();
        if (!process.waitForFinished(killGraceMs)) {
            process.kill();
            process.waitForFinished(-1);
        }
        return QStringLiteral("stopped after %1 s").arg(std::chrono::ceil<std::chrono::seconds>(timeLimit).count());
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("claude crashed");
    if (process.exitCode() != 0)
        return QStringLiteral("exit status %1").arg(process.exitCode());
    return std::nullopt;
}

#include "greetingrunner.h"

#include "claudelookup.h"
#include "paths.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// A child that outlives its stop request this long is killed.
constexpr int killGraceMs = 5000;

QProcessEnvironment greetingEnvironment(const std::optional<QString> &configDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString profileVariable = QStringLiteral("CLAUDE_CONFIG_DIR");
    if (configDir)
        environment.insert(profileVariable, *configDir);
    else
        environment.remove(profileVariable);
    const QString inherited = environment.value(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("PATH"),
                       QStringList{QDir::homePath() + QStringLiteral("/.local/bin"),
                                   QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin"), inherited}
                           .join(QLatin1Char(':')));
    return environment;
}

}

bool runGreeting(const QString &message, const std::optional<QString> &configDir,
                 std::chrono::milliseconds timeLimit)
{
    const std::optional<QString> claude = findClaude();
    if (!claude)
        return false;

    QProcess process;
    process.setProgram(*claude);
    process.setArguments({QStringLiteral("-p"), message, QStringLiteral("--model"), QStringLiteral("haiku")});
    process.setProcessEnvironment(greetingEnvironment(configDir));
    process.setWorkingDirectory(appSupportDirectory());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return false;

    if (!process.waitForFinished(int(timeLimit.count())) && process.state() != QProcess::NotRunning) {
        // Over its time: asked to stop, and killed if it will not, so a hung
        // child never holds the run.
        process.terminate();
        if (!process.waitForFinished(killGraceMs)) {
            process.kill();
            process.waitForFinished(-1);
        }
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

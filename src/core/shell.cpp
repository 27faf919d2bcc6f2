#include "shell.h"

#include <QProcess>

namespace Shell {

Result run(const QString &executable, const QStringList &arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProgram(executable);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        Result failed;
        failed.stderrBytes = process.errorString().toUtf8();
        return failed;
    }
    // QProcess reads both pipes as data arrives, so neither can fill up and stall the child.
    process.waitForFinished(-1);
    Result result;
    result.status = process.exitCode();
    result.stdoutBytes = process.readAllStandardOutput();
    result.stderrBytes = process.readAllStandardError();
    return result;
}

}

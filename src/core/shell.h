#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one synchronous runner of outside programs: an absolute path and its
// arguments (never a shell), standard input from the null device, both output
// streams drained whole. Blocks for the child's whole life, so it never runs on
// the main thread.
namespace Shell {

struct Result {
    int status = -1; // exit status, the signal number for a killed child, -1 when it cannot start
    QByteArray stdoutBytes;
    QByteArray stderrBytes;
};

Result run(const QString &executable, const QStringList &arguments);

}

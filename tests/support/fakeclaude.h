#pragma once

#include "testhome.h"
#include "testpaths.h"

#include <QList>
#include <QStringList>

// The fake `claude` of tests/fixtures/daystart and what it recorded.
namespace FakeClaude {

struct Call {
    QStringList args;
    QString config;
    QString path;
    QString cwd;
    QString streams;
    QStringList startup; // the STARTUP_ variables it was given, sorted
};

inline QString install(const QString &path)
{
    return writeScript(path, readFile(TestPaths::fixturesDir() + "/daystart/claude"));
}

// One entry per start, in order.
inline QList<Call> calls()
{
    QList<Call> calls;
    const QString log = QString::fromUtf8(readFile(testHome().home() + QStringLiteral("/claude-calls.log")));
    for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString key = line.section(QLatin1Char('|'), 0, 0);
        const QString value = line.section(QLatin1Char('|'), 1);
        if (key == QLatin1String("args"))
            calls.append(Call{line.split(QLatin1Char('|')).mid(1), {}, {}, {}, {}, {}});
        else if (key == QLatin1String("config"))
            calls.last().config = value;
        else if (key == QLatin1String("path"))
            calls.last().path = value;
        else if (key == QLatin1String("cwd"))
            calls.last().cwd = value;
        else if (key == QLatin1String("streams"))
            calls.last().streams = value;
        else if (key == QLatin1String("startup"))
            calls.last().startup = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return calls;
}

}

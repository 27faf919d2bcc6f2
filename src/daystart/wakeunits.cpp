#include "wakeunits.h"

#include "shellquote.h"
#include "toolpaths.h"

#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct FolderOverride {
    QMutex mutex;
    std::optional<QString> folder;
};

FolderOverride &folderOverride()
{
    static FolderOverride o;
    return o;
}

QString unitPath(const QString &unit)
{
    return WakeSpec::unitFolder() + QLatin1Char('/') + unit;
}

// A file's lines written by printf through a temporary file, so a half-written
// unit never replaces the old one.
QString writeCommand(const QString &unit, const QString &contents)
{
    QStringList lines = contents.split(QLatin1Char('\n'));
    lines.removeLast();
    QString command = QStringLiteral("printf '%s\\n'");
    for (const QString &line : lines)
        command += QLatin1Char(' ') + shellQuoted(line);
    const QString path = shellQuoted(unitPath(unit));
    const QString partial = shellQuoted(unitPath(unit) + QStringLiteral(".new"));
    return command + QStringLiteral(" > ") + partial + QStringLiteral(" && mv -f ") + partial + QLatin1Char(' ')
        + path;
}

QString systemctl(const QString &arguments)
{
    return shellQuoted(ToolPaths::path(Tool::systemctl)) + QLatin1Char(' ') + arguments;
}

}

namespace WakeSpec {

QString unitFolder()
{
    QMutexLocker lock(&folderOverride().mutex);
    return folderOverride().folder.value_or(QStringLiteral("/etc/systemd/system"));
}

void setUnitFolderOverride(std::optional<QString> folder)
{
    QMutexLocker lock(&folderOverride().mutex);
    folderOverride().folder = std::move(folder);
}

QString text(qint64 minutes, bool weekdaysOnly)
{
    const qint64 wake = std::max<qint64>(minutes - 2, 0);
    return QStringLiteral("%1 %2:%3:00")
        .arg(weekdaysOnly ? QStringLiteral("MTWRF") : QStringLiteral("MTWRFSU"))
        .arg(wake / 60, 2, 10, QLatin1Char('0'))
        .arg(wake % 60, 2, 10, QLatin1Char('0'));
}

bool isValid(const QString &spec)
{
    static const QRegularExpression form(QStringLiteral("^(MTWRF|MTWRFSU) ([01][0-9]|2[0-3]):[0-5][0-9]:00$"));
    return form.match(spec).hasMatch();
}

QString onCalendar(const QString &spec)
{
    const QString time = spec.section(QLatin1Char(' '), 1);
    return spec.startsWith(QStringLiteral("MTWRF ")) ? QStringLiteral("Mon..Fri *-*-* ") + time
                                                     : QStringLiteral("*-*-* ") + time;
}

QString timerFile(const QString &spec)
{
    return QStringLiteral("[Unit]\nDescription=") + spec + QStringLiteral("\n\n[Timer]\nOnCalendar=") + onCalendar(spec)
        + QStringLiteral("\nWakeSystem=true\nAccuracySec=1s\n\n[Install]\nWantedBy=timers.target\n");
}

QString serviceFile()
{
    return QStringLiteral("[Service]\nType=oneshot\nExecStart=/bin/true\n");
}

QString installCommand(const QString &spec)
{
    Q_ASSERT(isValid(spec));
    return QStringList{QStringLiteral("umask 022"), writeCommand(timerUnit, timerFile(spec)),
                       writeCommand(serviceUnit, serviceFile()), systemctl(QStringLiteral("daemon-reload")),
                       systemctl(QStringLiteral("enable --now ") + timerUnit)}
        .join(QStringLiteral(" && "));
}

QString removeCommand()
{
    const QString timer = shellQuoted(unitPath(timerUnit));
    // Nothing installed is nothing to disable: removing still succeeds.
    return QStringLiteral("if [ -e ") + timer + QStringLiteral(" ]; then ")
        + systemctl(QStringLiteral("disable --now ") + timerUnit) + QStringLiteral("; fi && rm -f ") + timer
        + QLatin1Char(' ') + shellQuoted(unitPath(serviceUnit)) + QStringLiteral(" && ")
        + systemctl(QStringLiteral("daemon-reload"));
}

QString refusalMessage(const QString &existing)
{
    return QStringLiteral("Your computer already has a repeating schedule (") + existing
        + QStringLiteral("). Remove it in a terminal with \u201Csudo systemctl disable --now quotaring-wake.timer\u201D, "
                         "then try again.");
}

}

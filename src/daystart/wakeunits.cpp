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

// A file's lines written by printf to a temporary file that then replaces
// the unit, so a half-written unit never stands in its place.
QString writeCommand(const QString &variable, const QString &contents)
{
    QStringList lines = contents.split(QLatin1Char('\n'));
    lines.removeLast();
    QString command = QStringLiteral("printf '%s\\n'");
    for (const QString &line : lines)
        command += QLatin1Char(' ') + shellQuoted(line);
    const QString path = QLatin1Char('"') + variable + QLatin1Char('"');
    const QString partial = QLatin1Char('"') + variable + QStringLiteral(".new\"");
    return command + QStringLiteral(" > ") + partial + QStringLiteral(" && mv -f ") + partial + QLatin1Char(' ') + path
        + QStringLiteral(" || undo");
}

QString systemctl(const QString &arguments)
{
    return shellQuoted(ToolPaths::path(Tool::systemctl)) + QLatin1Char(' ') + arguments;
}

// Runs `change` all or nothing: both units are copied first, and any failing
// step calls `undo`, which puts the copies back (or removes units that were
// not there), starts or stops the timer as it was, and fails the command.
// So the system keeps the units that the stored schedule describes.
QString allOrNothing(const QStringList &change)
{
    const QString timer = WakeSpec::timerUnit;
    QStringList lines{
        QStringLiteral("umask 022"),
        QStringLiteral("t=") + shellQuoted(unitPath(WakeSpec::timerUnit)),
        QStringLiteral("s=") + shellQuoted(unitPath(WakeSpec::serviceUnit)),
        QStringLiteral("if ") + systemctl(QStringLiteral("is-enabled --quiet ") + timer)
            + QStringLiteral("; then was=on; else was=off; fi"),
        QStringLiteral("rm -f \"$t.old\" \"$s.old\" \"$t.new\" \"$s.new\""),
        QStringLiteral("{ [ ! -e \"$t\" ] || cp -p \"$t\" \"$t.old\"; } && { [ ! -e \"$s\" ] || cp -p \"$s\" \"$s.old\"; } "
                       "|| { rm -f \"$t.old\" \"$s.old\"; exit 1; }"),
        QStringLiteral("undo() {"),
        QStringLiteral("[ \"$was\" = on ] || ") + systemctl(QStringLiteral("disable --now ") + timer),
        QStringLiteral("for f in \"$t\" \"$s\"; do "
                       "if [ -e \"$f.old\" ]; then mv -f \"$f.old\" \"$f\"; else rm -f \"$f\"; fi; rm -f \"$f.new\"; done"),
        systemctl(QStringLiteral("daemon-reload")),
        QStringLiteral("[ \"$was\" = off ] || ") + systemctl(QStringLiteral("enable --now ") + timer),
        QStringLiteral("exit 1"),
        QStringLiteral("}"),
    };
    lines += change;
    lines.append(QStringLiteral("rm -f \"$t.old\" \"$s.old\""));
    return lines.join(QLatin1Char('\n'));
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
    return allOrNothing({writeCommand(QStringLiteral("$t"), timerFile(spec)),
                         writeCommand(QStringLiteral("$s"), serviceFile()),
                         systemctl(QStringLiteral("daemon-reload")) + QStringLiteral(" || undo"),
                         systemctl(QStringLiteral("enable --now ") + timerUnit) + QStringLiteral(" || undo")});
}

QString removeCommand()
{
    // Nothing installed is nothing to disable: removing still succeeds.
    return allOrNothing({QStringLiteral("if [ -e \"$t\" ]; then ") + systemctl(QStringLiteral("disable --now ") + timerUnit)
                             + QStringLiteral(" || undo; fi"),
                         QStringLiteral("rm -f \"$t\" \"$s\" || undo"),
                         systemctl(QStringLiteral("daemon-reload")) + QStringLiteral(" || undo")});
}

QString refusalMessage(const QString &existing)
{
    return QStringLiteral("Your computer already has a repeating schedule (") + existing
        + QStringLiteral("). Remove it in a terminal with \u201Csudo systemctl disable --now quotaring-wake.timer\u201D, "
                         "then try again.");
}

}

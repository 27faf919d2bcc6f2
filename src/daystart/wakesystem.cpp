#include "wakesystem.h"

#include "toolpaths.h"
#include "wakeunits.h"

#include <QProcess>
#include <QStringDecoder>

namespace {

QString trimmedOfSpacesAndTabs(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.sliced(start, end - start).toString();
}

}

std::optional<QString> listedSchedule(const QByteArray &showOutput)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(showOutput);
    if (utf8.hasError())
        text.clear();
    bool loaded = false;
    bool active = false;
    std::optional<QString> description;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line == QStringLiteral("LoadState=loaded"))
            loaded = true;
        else if (line == QStringLiteral("ActiveState=active"))
            active = true;
        else if (line.startsWith(QStringLiteral("Description=")))
            description = trimmedOfSpacesAndTabs(QStringView(line).sliced(12));
    }
    // A stopped timer wakes nothing; listing it would keep refusing after the
    // user followed the refusal's advice and disabled it.
    if (!loaded || !active || !description || description->isEmpty())
        return std::nullopt;
    return description;
}

std::optional<QString> existingRepeatingSchedule()
{
    QProcess show;
    show.setProgram(ToolPaths::path(Tool::systemctl));
    show.setArguments({QStringLiteral("show"), WakeSpec::timerUnit});
    show.setStandardInputFile(QProcess::nullDevice());
    show.setStandardErrorFile(QProcess::nullDevice());
    show.start(QIODevice::ReadOnly);
    if (!show.waitForStarted(-1))
        return std::nullopt;
    show.waitForFinished(-1);
    return listedSchedule(show.readAllStandardOutput());
}

bool runAsAdministrator(const QString &command)
{
    QProcess pkexec;
    pkexec.setProgram(ToolPaths::path(Tool::pkexec));
    pkexec.setArguments({QStringLiteral("/bin/sh"), QStringLiteral("-c"), command});
    pkexec.setStandardInputFile(QProcess::nullDevice());
    pkexec.setStandardOutputFile(QProcess::nullDevice());
    pkexec.setStandardErrorFile(QProcess::nullDevice());
    pkexec.start();
    if (!pkexec.waitForStarted(-1))
        return false;
    pkexec.waitForFinished(-1);
    return pkexec.exitStatus() == QProcess::NormalExit && pkexec.exitCode() == 0;
}

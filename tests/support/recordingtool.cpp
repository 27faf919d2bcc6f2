#include "recordingtool.h"

#include "shellquote.h"
#include "testhome.h"

#include <QFileInfo>

QString writeRecordingTool(const QString &path, const QString &recordPath)
{
    const QString record = shellQuoted(recordPath);
    const QString partial = shellQuoted(recordPath + QStringLiteral(".partial"));
    return writeScript(path, QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > %1 && /bin/mv -f %1 %2\n")
                                 .arg(partial, record)
                                 .toUtf8());
}

std::optional<QStringList> recordedArguments(const QString &recordPath)
{
    if (!QFileInfo::exists(recordPath))
        return std::nullopt;
    QStringList arguments = QString::fromUtf8(readFile(recordPath)).split(QChar(0));
    arguments.removeLast();
    return arguments;
}

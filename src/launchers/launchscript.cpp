#include "launchscript.h"

#include "filewriter.h"
#include "paths.h"
#include "shellquote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace {

// Printed values lose their control characters: an escape sequence in a name
// would otherwise retitle or recolour the user's terminal.
QString printable(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

// The programs go in bare when they need no quoting, so the usual script
// reads plainly; any other path is still one word.
QString programWord(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    return plain.match(path).hasMatch() ? path : shellQuoted(path);
}

const QString notFoundLine = QStringLiteral(
    "Claude Code was not found: install it with \u201Ccurl -fsSL https://claude.ai/install.sh | bash\u201D, "
    "then open it again.");

}

QStringList launchScriptLines(const Account &account, const std::optional<QString> &folder,
                              const std::optional<QString> &banner, const LaunchPrograms &programs)
{
    const QString name = shellQuoted(printable(account.name));
    QStringList lines;
    // Plain POSIX shell: the script must run whatever shell the user has.
    lines << QStringLiteral("#!/bin/sh");
    lines << (account.configDir ? QStringLiteral("export CLAUDE_CONFIG_DIR=") + shellQuoted(*account.configDir)
                                : QStringLiteral("unset CLAUDE_CONFIG_DIR"));
    lines << QStringLiteral("cd ") + shellQuoted(folder.value_or(QDir::homePath())) + QStringLiteral(" || cd ~");
    lines << QStringLiteral("printf '\\033]0;Claude · %s\\007' ") + name;
    lines << QStringLiteral("clear");
    lines << QStringLiteral("printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' ") + name + QLatin1Char(' ')
                 + shellQuoted(printable(shownProfileFolder(account.configDir)));
    if (banner)
        lines << QStringLiteral("printf '\\033[33m%s\\033[0m\\n\\n' ") + shellQuoted(printable(*banner));
    lines << QStringLiteral("rm -f -- \"$0\"");
    // The folder of an npm or nvm install also holds the `node` it runs on.
    if (programs.claude)
        lines << QStringLiteral("PATH=") + shellQuoted(QFileInfo(*programs.claude).absolutePath())
                     + QStringLiteral(":\"$PATH\" ") + programWord(*programs.claude);
    else
        lines << QStringLiteral("printf '%s\\n\\n' ") + shellQuoted(notFoundLine);
    lines << QStringLiteral("exec ") + programWord(programs.shell) + QStringLiteral(" -i");
    return lines;
}

Result<QString, LaunchError> writeLaunchScript(const QStringList &lines)
{
    const QString name = QStringLiteral("launch-") + uuidText(QUuid::createUuid()).left(8) + QStringLiteral(".command");
    const QString path = appSupportDirectory() + QLatin1Char('/') + name;
    if (FileWriter::replaceNow(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()))
        return LaunchError::writeFailed;
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return LaunchError::permissionFailed;
    return path;
}

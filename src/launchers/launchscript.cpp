#include "launchscript.h"

#include "filewriter.h"
#include "paths.h"
#include "shellquote.h"
#include "toolpaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace {

// The shell's own path goes in bare when it needs no quoting, so the usual
// script reads plainly; any other path is still one word.
QString programWord(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    return plain.match(path).hasMatch() ? path : shellQuoted(path);
}

}

QStringList launchScriptLines(const Account &account, const std::optional<QString> &folder,
                              const std::optional<QString> &banner)
{
    const QString zsh = ToolPaths::path(Tool::zsh);
    const QString shownFolder = shownProfileFolder(account.configDir);
    QStringList lines;
    lines << QStringLiteral("#!") + zsh;
    lines << (account.configDir ? QStringLiteral("export CLAUDE_CONFIG_DIR=") + shellQuoted(*account.configDir)
                                : QStringLiteral("unset CLAUDE_CONFIG_DIR"));
    lines << QStringLiteral("cd ") + shellQuoted(folder.value_or(QDir::homePath())) + QStringLiteral(" || cd ~");
    lines << QStringLiteral("printf '\\033]0;Claude · %s\\007' ") + shellQuoted(account.name);
    lines << QStringLiteral("clear");
    lines << QStringLiteral("printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' ") + shellQuoted(account.name)
                 + QLatin1Char(' ') + shellQuoted(shownFolder);
    if (banner)
        lines << QStringLiteral("printf '\\033[33m%s\\033[0m\\n\\n' ") + shellQuoted(*banner);
    lines << QStringLiteral("rm -f -- \"$0\"");
    const QString shell = programWord(zsh);
    lines << QStringLiteral("exec ") + shell + QStringLiteral(" -lic ")
                 + shellQuoted(QStringLiteral("claude; exec ") + shell + QStringLiteral(" -il"));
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

#include "launchscript.h"

#include "filewriter.h"
#include "paths.h"
#include "shellquote.h"
#include "usershell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace {

bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// Printed values lose their control characters: an escape sequence in a name
// would otherwise retitle or recolour the user's terminal, and a
// right-to-left override would show the title's text in another order.
QString printable(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control || isBidiControl(c); });
    return text;
}

// One fish word: inside fish's single quotes only \\ and \' are escapes.
QString fishQuoted(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

QString quotedFor(ShellSyntax syntax, const QString &value)
{
    return syntax == ShellSyntax::fish ? fishQuoted(value) : shellQuoted(value);
}

// The programs go in bare when they need no quoting, so the usual script
// reads plainly; any other path is still one word.
QString programWord(const QString &path, ShellSyntax syntax = ShellSyntax::posix)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    return plain.match(path).hasMatch() ? path : quotedFor(syntax, path);
}

// `claude` by its path, with its folder first on PATH: the folder of an npm or
// nvm install also holds the `node` it runs on.
QString claudeRun(const QString &claude, ShellSyntax syntax)
{
    return QStringLiteral("PATH=") + quotedFor(syntax, QFileInfo(claude).absolutePath())
         + QStringLiteral(":\"$PATH\" ") + programWord(claude, syntax);
}

// The profile again inside the user's shell, as start-up files may set one of their own.
QString profileSetting(const Account &account, ShellSyntax syntax)
{
    if (account.configDir)
        return QStringLiteral("CLAUDE_CONFIG_DIR=") + quotedFor(syntax, *account.configDir) + QLatin1Char(' ');
    return syntax == ShellSyntax::fish ? QStringLiteral("set -e CLAUDE_CONFIG_DIR; ")
                                       : QStringLiteral("unset CLAUDE_CONFIG_DIR; ");
}

// The user's shell started as their terminal would start it, in the language `syntax`.
QString shellStart(const QString &shell, ShellSyntax syntax)
{
    return programWord(shell, syntax) + QLatin1Char(' ') + interactiveShellOptions(shell).join(QLatin1Char(' '));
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
    if (!programs.claude)
        lines << QStringLiteral("printf '%s\\n\\n' ") + shellQuoted(notFoundLine);
    const ShellSyntax syntax = shellSyntax(programs.shell);
    if (programs.claude && syntax != ShellSyntax::other) {
        // Inside the user's shell, so what their start-up files set reaches
        // Claude Code; that shell then becomes a fresh one of the same kind.
        const QString inner = profileSetting(account, syntax) + claudeRun(*programs.claude, syntax)
                            + QStringLiteral("; exec ") + shellStart(programs.shell, syntax);
        lines << QStringLiteral("exec ") + shellStart(programs.shell, ShellSyntax::posix) + QStringLiteral(" -c ")
                     + shellQuoted(inner);
        return lines;
    }
    // A shell whose language is not known here is given nothing to run.
    if (programs.claude)
        lines << claudeRun(*programs.claude, ShellSyntax::posix);
    lines << QStringLiteral("exec ") + shellStart(programs.shell, ShellSyntax::posix);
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

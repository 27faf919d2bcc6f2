#include "usershell.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// The password entry's shell; the reentrant call, since lookups run on worker threads.
QString passwordEntryShell()
{
    passwd entry{};
    passwd *found = nullptr;
    QByteArray buffer(16384, Qt::Uninitialized);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found
        || !found->pw_shell)
        return {};
    return QString::fromLocal8Bit(found->pw_shell);
}

}

QString userShell()
{
    const QString shell = qEnvironmentVariable("SHELL");
    if (shell.startsWith(QLatin1Char('/')))
        return shell;
    const QString entry = passwordEntryShell();
    if (entry.startsWith(QLatin1Char('/')))
        return entry;
    return QStringLiteral("/bin/sh");
}

ShellSyntax shellSyntax(const QString &shell)
{
    static const QStringList posix{QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("zsh"),
                                   QStringLiteral("dash"), QStringLiteral("ksh"), QStringLiteral("mksh"),
                                   QStringLiteral("ksh93"), QStringLiteral("yash"), QStringLiteral("ash")};
    const QString name = QFileInfo(shell).fileName();
    if (name == QLatin1String("fish"))
        return ShellSyntax::fish;
    return posix.contains(name) ? ShellSyntax::posix : ShellSyntax::other;
}

QStringList interactiveShellOptions(const QString &shell)
{
    const QStringList login{QStringLiteral("-l"), QStringLiteral("-i")};
    const QStringList plain{QStringLiteral("-i")};
    if (shellSyntax(shell) == ShellSyntax::other)
        return plain;
    if (QFileInfo(shell).fileName() != QLatin1String("bash"))
        return login;
    const QDir home = QDir::home();
    for (const char *file : {".bash_profile", ".bash_login", ".profile"}) {
        if (QFileInfo::exists(home.filePath(QString::fromLatin1(file))))
            return login;
    }
    return plain;
}

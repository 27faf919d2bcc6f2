#include "usershell.h"

#include <QByteArray>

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

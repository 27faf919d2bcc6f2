#include "limitedchild.h"

#include <QCoreApplication>
#include <QProcess>

#include <signal.h>
#include <sys/resource.h>

namespace {
const char roleOption[] = "--limited-child-role";
}

LimitedChild runLimitedChild(const QString &role, qint64 fileSizeLimit)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QString::fromLatin1(roleOption), role});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Between fork and exec; both survive the exec.
    child.setChildProcessModifier([fileSizeLimit] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start();
    if (!child.waitForFinished(60000))
        return {};
    return {child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAllStandardOutput()};
}

std::optional<QString> limitedChildRole(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], roleOption) == 0)
        return QString::fromLocal8Bit(argv[2]);
    return std::nullopt;
}

#include "limitedchild.h"

#include "filewriter.h"

#include <QCoreApplication>
#include <QProcess>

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
    // The hard limit stays, so that the child can lift its limit, as a disk gets space again.
    child.setChildProcessModifier([fileSizeLimit] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(fileSizeLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start();
    if (!child.waitForFinished(60000))
        return {};
    return {child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAllStandardOutput()};
}

void liftFileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

std::optional<QString> limitedChildRole(int argc, char *argv[])
{
    if (argc != 3 || qstrcmp(argv[1], roleOption) != 0)
        return std::nullopt;
    // As the app does at its start.
    FileWriter::ignoreFileSizeSignal();
    return QString::fromLocal8Bit(argv[2]);
}

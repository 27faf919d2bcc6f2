#include "childwait.h"

#include <QProcess>
#include <QTest>

bool endedWell(QProcess &child, std::chrono::milliseconds limit)
{
    const bool ended = QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, int(limit.count()));
    return ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

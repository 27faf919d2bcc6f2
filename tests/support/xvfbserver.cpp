#include "xvfbserver.h"

#include <QStandardPaths>

namespace XServerProcess {

QString waitForDisplay(QProcess &server, int milliseconds)
{
    // The display number arrives as one line once the server is ready.
    QByteArray number;
    while (!number.endsWith('\n')) {
        if (!server.waitForReadyRead(milliseconds))
            return {};
        number += server.readAllStandardOutput();
    }
    return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

void stop(QProcess &server)
{
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
    server.waitForFinished(5000);
}

}

XvfbServer::~XvfbServer()
{
    XServerProcess::stop(m_process);
}

bool XvfbServer::start(const QString &screen)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return false;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!m_process.waitForStarted(10000))
        return false;
    m_display = XServerProcess::waitForDisplay(m_process, 10000);
    return !m_display.isEmpty();
}

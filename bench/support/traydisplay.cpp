#include "traydisplay.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

TrayDisplay::~TrayDisplay()
{
    if (m_trayer.state() != QProcess::NotRunning) {
        m_trayer.kill();
        m_trayer.waitForFinished();
    }
}

bool TrayDisplay::start()
{
    if (!m_xvfb.start(QStringLiteral("1920x1080x24"))) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    qputenv("DISPLAY", m_xvfb.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    m_trayer.setStandardOutputFile(QProcess::nullDevice());
    m_trayer.setStandardErrorFile(QProcess::nullDevice());
    m_trayer.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "request",
                                              "--height", "24", "--SetDockType", "true"});
    if (!m_x11.connect(m_xvfb.display()) || !m_trayer.waitForStarted()
        || !pollUntil([&] { return m_x11.hasTrayHost(); })) {
        std::fprintf(stderr, "the tray host (trayer) did not start\n");
        return false;
    }
    return true;
}

bool pollUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QThread::usleep(500);
    }
    return true;
}

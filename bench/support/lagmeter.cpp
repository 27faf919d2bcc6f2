#include "lagmeter.h"

#include <algorithm>

LagMeter::LagMeter()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        m_worstMs = std::max(m_worstMs, m_sinceTick.nsecsElapsed() / 1e6 - 1);
        m_sinceTick.restart();
    });
}

void LagMeter::start()
{
    m_worstMs = 0;
    m_sinceTick.start();
    m_timer.start();
}

double LagMeter::stop()
{
    m_timer.stop();
    return m_worstMs;
}

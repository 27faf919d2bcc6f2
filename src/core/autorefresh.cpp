#include "accountstore.h"

#include "httpsession.h"
#include "systemwake.h"

#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <algorithm>

namespace {
// A timer of no length would refresh without pause.
int timerMinutes(int refreshMinutes)
{
    return std::max(refreshMinutes, 1);
}
}

void AccountStore::startAutoRefresh()
{
    restartTimer();
    connect(&SystemWake::instance(), &SystemWake::woke, this, [this] { didWake(); });
}

QCoro::Task<> AccountStore::didWake()
{
    QPointer<AccountStore> self(this);
    // The connections from before the sleep may lead nowhere now.
    HttpSession::dropConnections();
    co_await QCoro::sleepFor(m_timing.wakeDelay);
    if (self)
        co_await refresh(false);
}

std::chrono::milliseconds AccountStore::refreshTimerTolerance() const
{
    const auto interval = timerMinutes(m_refreshMinutes) * m_timing.minute;
    // A tenth of the interval, at most 30 s.
    return std::min<std::chrono::milliseconds>(interval / 10, m_timing.minute / 2);
}

void AccountStore::restartTimer()
{
    delete m_timer;
    m_timer = new QTimer(this);
    m_timer->setInterval(timerMinutes(m_refreshMinutes) * m_timing.minute);
    // Qt's coarse timers may be late by 5 %; past the tolerance cap that is too much.
    const auto coarseLateness = m_timer->intervalAsDuration() / 20;
    m_timer->setTimerType(coarseLateness <= refreshTimerTolerance() ? Qt::CoarseTimer : Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(false); });
    m_timer->start();
}

// The due check and the stay-awake around a greeting.

#include "daystart.h"

#include "clock.h"
#include "daystartkeys.h"
#include "sleepinhibitor.h"

#include <QPointer>

#include <qcoro/qcorotimer.h>

#include <algorithm>

void DayStart::tick()
{
    // A run in progress also stops the check, so a tick during it neither marks the day nor starts
    // a second run.
    if (!m_enabled || m_isSending)
        return;
    // One reading serves both the due check and the day key, so a tick at midnight cannot judge
    // one day and mark another.
    const Date now = Clock::now();
    const GreetingCalendar today = calendar();
    if (!GreetingSchedule::isDue(rules(), now, today))
        return;
    // Marked before the run, so a failed run is not repeated that day.
    m_defaults.setString(DayStartKeys::lastFiredDay, GreetingSchedule::dayKey(now, today));
    sendGreeting(true);
}

QCoro::Task<> DayStart::handleWake()
{
    const QPointer<DayStart> self(this);
    // Armed before the delay, so the stay-awake can already hold during the wait.
    armStayAwake();
    co_await QCoro::sleepFor(m_timings.wakeDelay);
    if (self)
        tick();
}

void DayStart::armStayAwake()
{
    // A held inhibitor means a wait is already running. A second wait would replace it, and the
    // first one's reset would then release it early.
    if (m_awake)
        return;
    const Date now = Clock::now();
    const std::optional<Date> next = nextGreeting(now);
    if (!GreetingSchedule::keepsAwake(next, now))
        return;
    m_awake = std::make_unique<SleepInhibitor>(activityReason);
    stayAwakeUntilSent(*next);
}

QCoro::Task<> DayStart::stayAwakeUntilSent(Date next)
{
    const QPointer<DayStart> self(this);
    const auto untilNext = std::chrono::milliseconds(qint64(next.secondsSince(Clock::now()) * 1000));
    // A greeting 90 s away gives 90 + 5 = 95 s with the default margin; one more than 5 s past
    // gives 0 instead of a negative wait.
    co_await QCoro::sleepFor(std::max(std::chrono::milliseconds(0), untilNext + m_timings.stayAwakeMargin));
    if (!self)
        co_return;
    tick();
    co_await QCoro::sleepFor(m_timings.stayAwakeHold);
    if (self)
        m_awake.reset();
}

// The send run: one `claude` greeting per target account, one after the other.

#include "daystart.h"

#include "clock.h"
#include "daystartkeys.h"
#include "greetingrunner.h"
#include "settingsdate.h"
#include "sleepinhibitor.h"

#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

namespace {

// An account whose 5-hour window is in use and resets after the run began
// already has its session.
bool hasRunningSession(const AccountRuntime &runtime, Date started)
{
    if (!runtime.snapshot || !runtime.snapshot->fiveHour)
        return false;
    const UsageWindow &window = *runtime.snapshot->fiveHour;
    return window.utilization > 0 && window.resetsAt && *window.resetsAt > started;
}

// A greeting holds its thread for up to its time limit; on threads of their
// own, greetings never keep the refresh waiting for the shared pool (which has
// a single thread on a one-CPU machine).
QThreadPool &greetingThreads()
{
    static QThreadPool pool;
    return pool;
}

// Kept out of the coroutine: GCC 12 mishandles a lambda temporary that lives
// across a co_await (its captures are released twice).
QFuture<GreetingFailure> greetInBackground(const QString &text, const std::optional<QString> &configDir,
                                std::chrono::milliseconds timeLimit)
{
    return QtConcurrent::run(&greetingThreads(), [text, configDir, timeLimit] { return runGreeting(text, configDir, timeLimit); });
}

}

QCoro::Task<> DayStart::sendGreeting(bool skipRunning)
{
    if (m_isSending)
        co_return;
    const QList<Account> targets = targetAccounts();
    if (targets.isEmpty())
        co_return;
    const QPointer<DayStart> self(this);
    setSending(true);
    const SleepInhibitor activity(activityReason);

    const QString text = m_message.trimmed().isEmpty() ? defaultMessage : m_message;
    const std::chrono::milliseconds timeLimit = m_timings.claudeTimeLimit;
    const Date started = Clock::now();
    QStringList results;
    for (const Account &account : targets) {
        if (skipRunning && hasRunningSession(m_store.runtime(account.id), started)) {
            results.append(account.badge + QStringLiteral(" already running"));
            continue;
        }
        const GreetingFailure failure = co_await greetInBackground(text, account.configDir, timeLimit);
        if (!self)
            co_return;
        results.append(account.badge
                       + (failure ? QStringLiteral(" failed (") + *failure + QLatin1Char(')') : QStringLiteral(" ✓")));
    }

    recordRun(started, results.join(QStringLiteral(" · ")));
    setSending(false);

    co_await QCoro::sleepFor(m_timings.refreshPause);
    if (!self)
        co_return;
    // The activity is held until the refresh has shown the new sessions.
    co_await m_store.refresh();
}

void DayStart::setSending(bool sending)
{
    m_isSending = sending;
    emit isSendingChanged();
}

void DayStart::recordRun(Date started, const QString &results)
{
    m_lastRun = started;
    emit lastRunChanged();
    m_lastResult = results;
    emit lastResultChanged();
    writeDate(m_defaults, DayStartKeys::lastRun, started);
    m_defaults.setString(DayStartKeys::lastResult, results);
}

/*
 * Brings an AccountStore to life: the constructor loads stored state, starts the repeating timer
 * and queues launchTask, which seeds an empty account list from discovery once and then refreshes.
 * Waking from sleep also refreshes, after a delay. Both coroutines can outlast the store, so they
 * test a QPointer after waiting.
 */
#include "accountstore.h"

#include "discovery.h"
#include "settings.h"
#include "systemwake.h"

#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>

namespace {
const QString seededKey = QStringLiteral("seeded.v1");

// A timer of no length would refresh without pause.
int timerMinutes(int refreshMinutes)
{
    return std::max(refreshMinutes, 1);
}
}

AccountStore::AccountStore(Timing timing, QObject *parent) : QObject(parent), m_timing(timing)
{
    const QString storedStyle = Settings().stringValue(QStringLiteral("menuStyle")).value_or(QString());
    m_menuStyle = MenuChoices::styleFromRawValue(storedStyle).value_or(MenuStyle::ringsAndPercent);
    loadAccounts();
    loadUsageCache();
    startAutoRefresh();
    const bool needsSeeding = !Settings().boolValue(seededKey).value_or(false);
    // On a later turn of the loop, so the store is fully built and observed first.
    QTimer::singleShot(0, this, [this, needsSeeding] { launchTask(needsSeeding); });
}

QCoro::Task<> AccountStore::launchTask(bool needsSeeding)
{
    QPointer<AccountStore> self(this);
    if (needsSeeding) {
        const QList<Account> discovered = co_await QtConcurrent::run(discoverAccounts);
        if (!self)
            co_return;
        // Set even when discovery found nothing, so seeding is not tried again at the next launch.
        Settings().setBool(seededKey, true);
        // Accounts may have arrived during the wait; those are kept.
        if (m_accounts.isEmpty() && !discovered.isEmpty()) {
            setAccounts(discovered);
            saveAccounts();
        }
    }
    co_await refresh(false);
}

void AccountStore::startAutoRefresh()
{
    restartTimer();
    connect(&SystemWake::instance(), &SystemWake::woke, this, [this] { didWake(); });
}

QCoro::Task<> AccountStore::didWake()
{
    QPointer<AccountStore> self(this);
    co_await QCoro::sleepFor(m_timing.wakeDelay);
    if (self)
        co_await refresh(false);
}

std::chrono::milliseconds AccountStore::refreshTimerTolerance() const
{
    const auto interval = timerMinutes(m_refreshMinutes) * m_timing.minute;
    // With a 60 s minute, 3 minutes allow 18 s, while 10 minutes reach the 30 s cap.
    return std::min<std::chrono::milliseconds>(interval / 10, m_timing.minute / 2);
}

void AccountStore::restartTimer()
{
    // Deleting the old timer also drops its connection, so refreshes do not double.
    delete m_timer;
    m_timer = new QTimer(this);
    m_timer->setInterval(timerMinutes(m_refreshMinutes) * m_timing.minute);
    // Qt's coarse timers may be late by 5 %; past the tolerance cap that is too much.
    const auto coarseLateness = m_timer->intervalAsDuration() / 20;
    // At 10 minutes 5 % is 30 s and coarse will do; at 15 it is 45 s, so precise.
    m_timer->setTimerType(coarseLateness <= refreshTimerTolerance() ? Qt::CoarseTimer : Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(false); });
    m_timer->start();
}

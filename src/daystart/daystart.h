#pragma once

#include "date.h"
#include "daystarttimings.h"
#include "greetingaccounts.h"
#include "greetingcalendar.h"
#include "greetingschedule.h"
#include "settings.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <optional>

class AccountStore;
class SleepInhibitor;

// The morning greeting's controller: its settings (each written the moment it
// is assigned), the chosen accounts, the minute check, the wake trigger, the
// stay-awake around a greeting and the send run. Lives on the main thread.
class DayStart : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(qint64 minutes READ minutes WRITE setMinutes NOTIFY minutesChanged)
    Q_PROPERTY(bool weekdaysOnly READ weekdaysOnly WRITE setWeekdaysOnly NOTIFY weekdaysOnlyChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QSet<QUuid> accountIDs READ accountIDs WRITE setAccountIDs NOTIFY accountIDsChanged)
    Q_PROPERTY(bool showLocation READ showLocation WRITE setShowLocation NOTIFY showLocationChanged)
    Q_PROPERTY(std::optional<QString> wakeSpec READ wakeSpec NOTIFY wakeSpecChanged)
    Q_PROPERTY(std::optional<QString> wakeError READ wakeError NOTIFY wakeErrorChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(std::optional<Date> lastRun READ lastRun NOTIFY lastRunChanged)
    Q_PROPERTY(std::optional<QString> lastResult READ lastResult NOTIFY lastResultChanged)

public:
    static inline const QString defaultMessage = QStringLiteral("Good morning Claude");

    explicit DayStart(AccountStore &store, DayStartTimings timings = {}, QObject *parent = nullptr);
    // Over any source of accounts, as tests give it.
    explicit DayStart(GreetingAccounts accounts, DayStartTimings timings = {}, QObject *parent = nullptr);
    ~DayStart() override;

    bool enabled() const { return m_enabled; }
    qint64 minutes() const { return m_minutes; }
    bool weekdaysOnly() const { return m_weekdaysOnly; }
    QString message() const { return m_message; }
    QSet<QUuid> accountIDs() const { return m_accountIDs; }
    bool showLocation() const { return m_showLocation; }
    std::optional<QString> wakeSpec() const { return m_wakeSpec; }
    std::optional<QString> wakeError() const { return m_wakeError; }
    bool isSending() const { return m_isSending; }
    std::optional<Date> lastRun() const { return m_lastRun; }
    std::optional<QString> lastResult() const { return m_lastResult; }

    void setEnabled(bool enabled);
    void setMinutes(qint64 minutes);
    void setWeekdaysOnly(bool weekdaysOnly);
    void setMessage(const QString &message);
    void setAccountIDs(const QSet<QUuid> &ids);
    void setShowLocation(bool showLocation);

    // Whether the account takes part (every account does while none is chosen).
    bool isSelected(const QUuid &id) const;
    // Chooses or unchooses one account; the last chosen one stays chosen, and
    // choosing every account is stored as choosing none.
    void setSelected(const QUuid &id, bool on);
    // The accounts a run greets, in the store's order.
    QList<Account> targetAccounts() const;

    // The calendar rules read the system calendar unless tests fix one.
    void setCalendar(std::optional<GreetingCalendar> calendar);
    GreetingCalendar calendar() const;

    // The due check: starts the day's greeting once, at its time or within
    // the catch-up window after it.
    void tick();
    std::optional<Date> nextGreeting(Date now) const;
    // When the session a greeting at `fire` starts is expected to reset.
    Date resetEstimate(Date fire) const;
    // Whether the computer is being kept awake for a coming greeting.
    bool isStayingAwake() const { return bool(m_awake); }

    // Greets each target account in turn (those with a running session are
    // listed as such when skipRunning), records the results line, then has
    // the store refresh.
    QCoro::Task<> sendGreeting(bool skipRunning);

    // The wake schedule for the current send time and days.
    QString wakeSpecText() const;
    // Today at the wake time.
    std::optional<Date> wakeTime() const;
    // Installs (on) or removes (off) the repeating wake behind the
    // administrator prompt; the stored schedule changes only on success.
    // An install is refused while a wake timer other than the stored one is listed.
    QCoro::Task<> setWake(bool on);

signals:
    void enabledChanged();
    void minutesChanged();
    void weekdaysOnlyChanged();
    void messageChanged();
    void accountIDsChanged();
    void showLocationChanged();
    void wakeSpecChanged();
    void wakeErrorChanged();
    void isSendingChanged();
    void lastRunChanged();
    void lastResultChanged();

private:
    // Why the computer is kept awake, as logind lists it.
    static inline const QString activityReason = QStringLiteral("Sending the morning greeting");

    GreetingRules rules() const;
    QSet<QUuid> allAccountIDs() const;
    void setSending(bool sending);
    void recordRun(Date started, const QString &results);
    void setWakeError(std::optional<QString> error);

    QCoro::Task<> handleWake();
    void armStayAwake();
    QCoro::Task<> stayAwakeUntilSent(Date next);

    GreetingAccounts m_store;
    DayStartTimings m_timings;
    Settings m_defaults;
    QTimer m_timer;
    std::optional<GreetingCalendar> m_calendar;
    std::unique_ptr<SleepInhibitor> m_awake;

    bool m_enabled = false;
    qint64 m_minutes = 420;
    bool m_weekdaysOnly = true;
    QString m_message = defaultMessage;
    QSet<QUuid> m_accountIDs;
    bool m_showLocation = true;
    std::optional<QString> m_wakeSpec;
    std::optional<QString> m_wakeError;
    bool m_isSending = false;
    std::optional<Date> m_lastRun;
    std::optional<QString> m_lastResult;
};

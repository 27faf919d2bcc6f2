#pragma once

#include "account.h"
#include "accountfileparts.h"
#include "accountruntime.h"
#include "credentials.h"
#include "menuchoices.h"
#include "usageclient.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;

// The one observable store of monitored accounts and their live state. It
// lives on the main thread; every assignment of a property, also of an equal
// value or of one entry, emits its signal and then changed().
class AccountStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Account> accounts READ accounts NOTIFY accountsChanged)
    Q_PROPERTY(QHash<QUuid, AccountRuntime> runtime READ runtimeTable NOTIFY runtimeChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(QDateTime lastRefresh READ lastRefreshTime NOTIFY lastRefreshChanged)
    Q_PROPERTY(MenuMetric menuMetric READ menuMetric WRITE setMenuMetric NOTIFY menuMetricChanged)
    Q_PROPERTY(MenuStyle menuStyle READ menuStyle WRITE setMenuStyle NOTIFY menuStyleChanged)
    Q_PROPERTY(int refreshMinutes READ refreshMinutes WRITE setRefreshMinutes NOTIFY refreshMinutesChanged)

public:
    // Seconds between an account's fetches once the service answered HTTP 429.
    static constexpr double rateLimitPace = 180;

    // Lengths the store waits for; tests shorten them.
    struct Timing {
        std::chrono::milliseconds minute{60000}; // one refresh minute of the timer
        std::chrono::milliseconds wakeDelay{5000};
    };

    // The outcome of checking one profile folder's login.
    struct ProbeResult {
        enum class Kind { signedIn, failed, notSignedIn };
        Kind kind = Kind::notSignedIn;
        std::optional<QString> email; // signedIn
        std::optional<QString> plan;  // signedIn
        QString message;              // failed

        static ProbeResult signedIn(std::optional<QString> email, std::optional<QString> plan)
        {
            return {Kind::signedIn, std::move(email), std::move(plan), {}};
        }
        static ProbeResult failed(const QString &message) { return {Kind::failed, {}, {}, message}; }
        static ProbeResult notSignedIn() { return {}; }

        friend bool operator==(const ProbeResult &, const ProbeResult &) = default;
    };

    explicit AccountStore(Timing timing, QObject *parent = nullptr);
    explicit AccountStore(QObject *parent = nullptr) : AccountStore(Timing{}, parent) {}

    const QList<Account> &accounts() const { return m_accounts; }
    const QHash<QUuid, AccountRuntime> &runtimeTable() const { return m_runtime; }
    // The live state of an account; a new record when it has none.
    AccountRuntime runtime(const QUuid &id) const { return m_runtime.value(id); }
    bool isRefreshing() const { return m_isRefreshing; }
    std::optional<Date> lastRefresh() const { return m_lastRefresh; }
    QDateTime lastRefreshTime() const;
    MenuMetric menuMetric() const { return m_menuMetric; }
    MenuStyle menuStyle() const { return m_menuStyle; }
    int refreshMinutes() const { return m_refreshMinutes; }

    void setMenuMetric(MenuMetric metric);
    void setMenuStyle(MenuStyle style);
    void setRefreshMinutes(int minutes);

    // The account list.
    void addAccount(const Account &account);
    void updateAccount(const Account &account);
    void removeAccount(const QUuid &id);
    // The first account other than `excluding` whose profile folder is the
    // same folder, in any spelling or through a link.
    std::optional<Account> accountUsingConfigDir(const std::optional<QString> &path,
                                                 const std::optional<QUuid> &excluding = std::nullopt) const;

    // The refresh engine.
    QCoro::Task<> refresh(bool force);
    QCoro::Task<> refreshAccount(Account account, bool force);
    QCoro::Task<> refreshIfStale();
    // Stores one account's result and rewrites the files that depend on it.
    void storeRuntime(const AccountRuntime &runtime, const QUuid &id);

    // Derived values for the views.
    std::optional<double> menuValue(const QUuid &id, MenuMetric metric) const;
    bool isStale(const QUuid &id) const;
    int effectiveIntervalMinutes(const QUuid &id) const;

    // Whether a profile folder holds a working login, and whose; touches no store.
    static QCoro::Task<ProbeResult> probe(QString path);

    // Where the stored account list that could not be read is kept, if it was.
    std::optional<QString> unreadableListCopy() const { return m_unreadableListCopy; }

    // The current refresh timer and its allowed lateness.
    const QTimer *refreshTimer() const { return m_timer; }
    std::chrono::milliseconds refreshTimerTolerance() const;

signals:
    void accountsChanged();
    void runtimeChanged();
    // Before runtimeChanged(), naming the one account whose entry changed.
    void runtimeEntryChanged(const QUuid &id);
    void isRefreshingChanged();
    void lastRefreshChanged();
    void menuMetricChanged();
    void menuStyleChanged();
    void refreshMinutesChanged();
    // Any of the above.
    void changed();
    void unreadableListCopyChanged();

private:
    void setAccounts(const QList<Account> &accounts);
    void setRuntimeEntry(const QUuid &id, const AccountRuntime &runtime);
    void removeRuntimeEntry(const QUuid &id);
    // After a change of one account's entry: its file parts, then the signals.
    void announceEntry(const QUuid &id);
    void setIsRefreshing(bool refreshing);
    void setLastRefresh(Date date);
    void announce(void (AccountStore::*signal)());

    bool hasAccount(const QUuid &id) const;
    // Whether a refresh begun for this account may still store its result.
    bool isCurrent(const Account &account) const;

    void loadAccounts();
    void saveAccounts();
    bool keepUnreadableList();
    void loadUsageCache();
    void saveUsageCache();
    void writeAccountsExport();
    // The files' part for one account, from its current entry.
    void updateFilePart(const Account &account);

    void startAutoRefresh();
    void restartTimer();
    QCoro::Task<> launchTask(bool needsSeeding);
    QCoro::Task<> didWake();

    Timing m_timing;
    QList<Account> m_accounts;
    QHash<QUuid, AccountRuntime> m_runtime;
    // Each account's place in m_accounts.
    QHash<QUuid, qsizetype> m_accountIndex;
    // What the usage cache and the summary are built from, kept in step with
    // the table so that a write never shares the table itself: the main
    // thread would copy all of it at its next change.
    std::shared_ptr<AccountFileParts> m_fileParts = std::make_shared<AccountFileParts>();
    bool m_isRefreshing = false;
    std::optional<Date> m_lastRefresh;
    MenuMetric m_menuMetric = MenuMetric::session;
    MenuStyle m_menuStyle = MenuStyle::ringsAndPercent;
    int m_refreshMinutes = 1;
    QTimer *m_timer = nullptr;
    // "accounts.v1" was there but could not be read: discovery must not replace
    // it, and nothing does before its bytes are kept beside the settings.
    std::optional<QByteArray> m_unreadableList;
    std::optional<QString> m_unreadableListCopy;
};

// The account status that a failed login read stands for.
AccountStatus statusForCredentialError(const CredentialError &error);

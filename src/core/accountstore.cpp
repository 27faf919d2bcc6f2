/*
 * Holds the account list and each account's live state, loads and saves the list, and announces
 * changes. A new list goes through setAccounts(), which rebuilds the id index and the file parts
 * before it signals; a changed entry goes through announceEntry(), which updates that account's
 * part first. Adding or updating an account sets the list, saves it, then starts a fetch. Saving
 * passes through keepUnreadableList(), so a stored list that failed to decode is not overwritten
 * before a copy exists. After construction, launchTask() looks for accounts if none were ever
 * seeded, then refreshes.
 */
#include "accountstore.h"

#include "discovery.h"
#include "paths.h"
#include "savestatus.h"
#include "settings.h"
#include "storedjson.h"
#include "unreadablelist.h"

#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace {
const QString accountsKey = QStringLiteral("accounts.v1");
const QString menuStyleKey = QStringLiteral("menuStyle");
const QString menuMetricKey = QStringLiteral("menuMetric");
const QString refreshMinutesKey = QStringLiteral("refreshMinutes");
const QString seededKey = QStringLiteral("seeded.v1");
}

AccountStore::AccountStore(Timing timing, QObject *parent) : QObject(parent), m_timing(timing)
{
    const QString storedStyle = Settings().stringValue(menuStyleKey).value_or(QString());
    m_menuStyle = MenuChoices::styleFromRawValue(storedStyle).value_or(MenuStyle::ringsAndPercent);
    loadAccounts();
    loadUsageCache();
    startAutoRefresh();
    // A settings file that is there but cannot be read is no first run: its
    // accounts are not found anew and written over it (SaveStatus says why).
    const Settings settings;
    const bool needsSeeding = !settings.readFailure() && !settings.boolValue(seededKey).value_or(false);
    // On a later turn of the loop, so the store is fully built and observed first.
    QTimer::singleShot(0, this, [this, needsSeeding] { launchTask(needsSeeding); });
}

QCoro::Task<> AccountStore::launchTask(bool needsSeeding)
{
    // The store may be destroyed while discovery runs, so this guard is checked after the wait,
    // before any member is touched.
    QPointer<AccountStore> self(this);
    if (needsSeeding) {
        const QList<Account> discovered = co_await QtConcurrent::run(discoverAccounts);
        if (!self)
            co_return;
        // Set even when nothing was found, so that discovery does not run again at the next start.
        Settings().setBool(seededKey, true);
        // A stored list that could not be read stays until the user changes the accounts.
        if (m_accounts.isEmpty() && !discovered.isEmpty() && !m_unreadableList) {
            setAccounts(discovered);
            saveAccounts();
        }
    }
    co_await refresh(false);
}

QDateTime AccountStore::lastRefreshTime() const
{
    return m_lastRefresh ? m_lastRefresh->toDateTime() : QDateTime();
}

void AccountStore::announce(void (AccountStore::*signal)())
{
    emit(this->*signal)();
    emit changed();
}

void AccountStore::setAccounts(const QList<Account> &accounts)
{
    m_accounts = accounts;
    m_accountIndex.clear();
    QList<QUuid> ids;
    for (qsizetype i = 0; i < m_accounts.size(); ++i) {
        m_accountIndex.insert(m_accounts[i].id, i);
        ids.append(m_accounts[i].id);
    }
    // The order goes first and drops the parts of accounts that left; the loop then renews the
    // part of each listed account. Both come before the signal, so a file built in response sees
    // the new list.
    m_fileParts->setOrder(ids);
    for (const Account &account : m_accounts)
        updateFilePart(account);
    announce(&AccountStore::accountsChanged);
}

void AccountStore::setRuntimeEntry(const QUuid &id, const AccountRuntime &runtime)
{
    m_runtime.insert(id, runtime);
    announceEntry(id);
}

void AccountStore::removeRuntimeEntry(const QUuid &id)
{
    m_runtime.remove(id);
    announceEntry(id);
}

void AccountStore::announceEntry(const QUuid &id)
{
    if (const auto index = m_accountIndex.constFind(id); index != m_accountIndex.constEnd())
        updateFilePart(m_accounts.at(*index));
    emit runtimeEntryChanged(id);
    announce(&AccountStore::runtimeChanged);
}

void AccountStore::updateFilePart(const Account &account)
{
    const auto entry = m_runtime.constFind(account.id);
    m_fileParts->set({account, entry == m_runtime.constEnd() ? std::nullopt : std::optional(*entry)});
}

void AccountStore::setIsRefreshing(bool refreshing)
{
    m_isRefreshing = refreshing;
    announce(&AccountStore::isRefreshingChanged);
}

void AccountStore::setLastRefresh(Date date)
{
    m_lastRefresh = date;
    announce(&AccountStore::lastRefreshChanged);
}

void AccountStore::setMenuMetric(MenuMetric metric)
{
    m_menuMetric = metric;
    announce(&AccountStore::menuMetricChanged);
    Settings().setString(menuMetricKey, MenuChoices::rawValue(metric));
}

void AccountStore::setMenuStyle(MenuStyle style)
{
    m_menuStyle = style;
    announce(&AccountStore::menuStyleChanged);
    Settings().setString(menuStyleKey, MenuChoices::rawValue(style));
}

void AccountStore::setRefreshMinutes(int minutes)
{
    const int previous = m_refreshMinutes;
    m_refreshMinutes = minutes;
    announce(&AccountStore::refreshMinutesChanged);
    Settings().setInt(refreshMinutesKey, minutes);
    // An equal value leaves the timer alone, since restarting it would begin the interval anew.
    if (minutes != previous)
        restartTimer();
}

void AccountStore::loadAccounts()
{
    const auto data = Settings().dataValue(accountsKey);
    if (!data)
        return;
    // Data that fails to decode is held in m_unreadableList, which keeps launchTask() from storing
    // discovered accounts over it; the list itself stays empty.
    if (const auto accounts = StoredJson::decodeAccounts(*data)) {
        setAccounts(*accounts);
    } else {
        m_unreadableList = *data;
        keepUnreadableList();
    }
}

// Returns true when the stored list may be replaced: nothing was unreadable, or a copy exists
// already or is made now. On failure it hands SaveStatus a callback that runs saveAccounts()
// again, guarded because the store may be gone by then.
bool AccountStore::keepUnreadableList()
{
    if (!m_unreadableList || m_unreadableListCopy)
        return true;
    const UnreadableListCopy copy = ::keepUnreadableList(*m_unreadableList);
    if (!copy.path) {
        SaveStatus::shared().report(copy.target, copy.failure, [self = QPointer(this)] {
            if (self)
                self->saveAccounts();
        });
        return false;
    }
    m_unreadableListCopy = copy.path;
    emit unreadableListCopyChanged();
    return true;
}

void AccountStore::saveAccounts()
{
    // The list that could not be read is replaced only once a copy of it is kept.
    if (keepUnreadableList())
        Settings().setData(accountsKey, StoredJson::encodeAccounts(m_accounts));
    // Requested even when the settings were held back; it draws on the file parts, which
    // setAccounts() has already renewed.
    writeAccountsExport();
}

bool AccountStore::hasAccount(const QUuid &id) const
{
    return m_accountIndex.contains(id);
}

// The account must still be listed with the same folder: a result fetched for folder A is out of
// date once the account points to B. A changed name or badge does not matter.
bool AccountStore::isCurrent(const Account &account) const
{
    const auto index = m_accountIndex.constFind(account.id);
    return index != m_accountIndex.constEnd() && canonicallyEqual(m_accounts.at(*index).configDir, account.configDir);
}

void AccountStore::addAccount(const Account &account)
{
    QList<Account> accounts = m_accounts;
    accounts.append(account);
    setAccounts(accounts);
    saveAccounts();
    refreshAccount(account, true);
}

void AccountStore::updateAccount(const Account &account)
{
    const auto index = std::find_if(m_accounts.cbegin(), m_accounts.cend(),
                                    [&](const Account &a) { return a.id == account.id; })
                     - m_accounts.cbegin();
    // The search ends at size() for an unknown id, which is ignored.
    if (index == m_accounts.size())
        return;
    // A copy, since setAccounts() replaces the list that a reference would point into.
    const Account old = m_accounts.at(index);
    QList<Account> accounts = m_accounts;
    accounts[index] = account;
    setAccounts(accounts);
    // Another folder can mean another login, so the old usage, profile and token are dropped
    // before the new fetch begins. A change of name or badge alone keeps the entry.
    if (!canonicallyEqual(old.configDir, account.configDir))
        removeRuntimeEntry(account.id);
    saveAccounts();
    refreshAccount(account, true);
}

void AccountStore::removeAccount(const QUuid &id)
{
    QList<Account> accounts = m_accounts;
    accounts.removeIf([&](const Account &a) { return a.id == id; });
    setAccounts(accounts);
    // Comes after setAccounts(): with the id gone from the index, announceEntry() does not put the
    // account's file part back.
    removeRuntimeEntry(id);
    saveAccounts();
}

// For an account being edited, pass its id as excluding, or it would match itself.
std::optional<Account> AccountStore::accountUsingConfigDir(const std::optional<QString> &path,
                                                           const std::optional<QUuid> &excluding) const
{
    for (const Account &account : m_accounts) {
        if (excluding && account.id == *excluding)
            continue;
        if (sameProfileFolder(account.configDir, path))
            return account;
    }
    return std::nullopt;
}

#include "settingsmodel.h"

#include "hotkeysetting.h"
#include "loginitem.h"
#include "menuchoices.h"
#include "settingsaccountrow.h"
#include "settingsview.h"
#include "text.h"

#include <QCoreApplication>
#include <QHash>

#include <utility>

SettingsModel::SettingsModel(QObject *parent)
    : QObject(parent), m_launchAtLogin(launchAtLoginEnabled()), m_supportURL(SettingsView::supportURL(donationPageURL))
{
    connect(&HotKeyStatus::instance(), &HotKeyStatus::changed, this, &SettingsModel::hotkeyEnabledChanged);
}

void SettingsModel::setStore(AccountStore *store)
{
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AccountStore::accountsChanged, this, &SettingsModel::followAccounts);
        connect(m_store, &AccountStore::menuStyleChanged, this, &SettingsModel::menuStyleChanged);
    }
    emit storeChanged();
    followAccounts();
    emit menuStyleChanged();
}

void SettingsModel::setDock(DockNavigation *dock)
{
    m_dock = dock;
    emit dockChanged();
}

// The row of an account that stays is kept and changes only where the account did.
void SettingsModel::followAccounts()
{
    QHash<QUuid, SettingsAccountRow *> shown;
    for (QObject *row : m_accounts->rows()) {
        auto *accountRow = static_cast<SettingsAccountRow *>(row);
        shown.insert(accountRow->account().id, accountRow);
    }
    QList<QObject *> rows;
    for (const Account &account : m_store ? m_store->accounts() : QList<Account>()) {
        SettingsAccountRow *row = shown.take(account.id);
        if (row)
            row->setAccount(account);
        else
            row = new SettingsAccountRow(account, this);
        rows.append(row);
    }
    m_accounts->setRows(rows);
    // After the view let go of their delegates, whose deletion is queued first.
    for (SettingsAccountRow *row : std::as_const(shown))
        row->deleteLater();
}

QStringList SettingsModel::menuStyles() const
{
    QStringList names;
    for (MenuStyle style : MenuChoices::allStyles())
        names.append(MenuChoices::rawValue(style));
    return names;
}

QString SettingsModel::menuStyle() const
{
    return m_store ? MenuChoices::rawValue(m_store->menuStyle()) : QString();
}

QString SettingsModel::menuStyleTitle(const QString &style) const
{
    const std::optional<MenuStyle> known = MenuChoices::styleFromRawValue(style);
    return known ? MenuChoices::title(*known) : style;
}

void SettingsModel::chooseMenuStyle(const QString &style)
{
    const std::optional<MenuStyle> known = MenuChoices::styleFromRawValue(style);
    if (m_store && known)
        m_store->setMenuStyle(*known);
}

bool SettingsModel::hotkeyEnabled() const
{
    return ::hotkeyEnabled() && !HotKeyStatus::instance().failed();
}

void SettingsModel::setHotkeyEnabled(bool enabled)
{
    const bool retry = enabled && ::hotkeyEnabled();
    ::setHotkeyEnabled(enabled);
    // The stored value does not change, so only the request tries the key again.
    if (retry)
        HotKeyStatus::instance().requestRetry();
    emit hotkeyEnabledChanged();
}

QString SettingsModel::hotkeyNote() const
{
    return SettingsView::hotkeyNote(HotKeyStatus::instance().state()).value_or(QString());
}

bool SettingsModel::showsHotkeyNote() const
{
    return SettingsView::hotkeyNote(HotKeyStatus::instance().state()).has_value();
}

QString SettingsModel::trayHint() const
{
    return SettingsView::trayHint(HotKeyStatus::instance().state() == HotKeyStatus::State::working);
}

QString SettingsModel::footnote() const
{
    return SettingsView::footnote();
}

void SettingsModel::goBack()
{
    navigate(Screen(Screen::Kind::main));
}

void SettingsModel::editAccount(const QString &accountId)
{
    const std::optional<QUuid> id = parseUuid(accountId);
    if (!m_store || !id)
        return;
    for (const Account &account : m_store->accounts()) {
        if (account.id == *id) {
            navigate(Screen::edit(account, false));
            return;
        }
    }
}

void SettingsModel::startAddAccount()
{
    navigate(Screen::edit(SettingsView::newAccount(), true));
}

void SettingsModel::applyLaunchAtLogin(bool enabled)
{
    const std::optional<LoginItemError> error = setLaunchAtLogin(enabled);
    m_loginNote = error ? std::optional(SettingsView::loginFailureNote(error->description)) : std::nullopt;
    emit loginNoteChanged();
    refreshLaunchAtLogin();
}

void SettingsModel::refreshLaunchAtLogin()
{
    m_launchAtLogin = launchAtLoginEnabled();
    emit launchAtLoginChanged();
}

void SettingsModel::quit()
{
    QCoreApplication::quit();
}

void SettingsModel::navigate(const Screen &screen)
{
    if (m_dock)
        m_dock->setScreen(screen);
}

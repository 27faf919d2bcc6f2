#include "settingsaccountrow.h"

#include "colours.h"
#include "paths.h"
#include "text.h"

SettingsAccountRow::SettingsAccountRow(const Account &account, QObject *parent)
    : QObject(parent), m_account(account)
{
}

void SettingsAccountRow::setAccount(const Account &account)
{
    if (account == m_account)
        return;
    m_account = account;
    emit changed();
}

QString SettingsAccountRow::id() const
{
    return uuidText(m_account.id);
}

QColor SettingsAccountRow::color() const
{
    return accountColor(m_account.id);
}

QString SettingsAccountRow::caption() const
{
    return shownProfileFolder(m_account.configDir);
}

#include "emptyaccountsmodel.h"

#include "emptyaccountsview.h"
#include "paths.h"

void EmptyAccountsModel::setDock(DockNavigation *dock)
{
    m_dock = dock;
    emit dockChanged();
}

void EmptyAccountsModel::setStore(AccountStore *store)
{
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store) {
        connect(store, &AccountStore::unreadableListCopyChanged, this,
                &EmptyAccountsModel::unreadableListNoteChanged);
    }
    emit storeChanged();
    emit unreadableListNoteChanged();
}

QString EmptyAccountsModel::unreadableListNote() const
{
    const auto copy = m_store ? m_store->unreadableListCopy() : std::nullopt;
    if (!copy)
        return {};
    return QStringLiteral("Your saved account list couldn't be read; a copy is kept in %1.").arg(homeAbbreviated(*copy));
}

void EmptyAccountsModel::addPersonalAccount() const
{
    if (m_dock)
        m_dock->setScreen(Screen::edit(EmptyAccountsView::personalAccount(), true));
}

void EmptyAccountsModel::addWorkAccount() const
{
    if (m_dock)
        m_dock->setScreen(Screen::edit(EmptyAccountsView::workAccount(), true));
}

#include "emptyaccountsmodel.h"

#include "emptyaccountsview.h"

void EmptyAccountsModel::setDock(DockNavigation *dock)
{
    m_dock = dock;
    emit dockChanged();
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

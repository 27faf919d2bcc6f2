/*
 * Gathers the store's signals into one pending record that take() hands over and empties; once
 * everything is marked changed, single ids are no longer collected.
 */
#include "accountchanges.h"

#include "accountstore.h"

AccountChanges::AccountChanges(AccountStore *store, QObject *parent) : QObject(parent)
{
    for (auto signal : {&AccountStore::accountsChanged, &AccountStore::menuMetricChanged,
                        &AccountStore::refreshMinutesChanged, &AccountStore::lastRefreshChanged})
        connect(store, signal, this, [this] { m_all = true; });
    connect(store, &AccountStore::runtimeEntryChanged, this, [this](const QUuid &id) {
        if (!m_all)
            m_ids.insert(id);
    });
}

AccountChanges::Taken AccountChanges::take()
{
    Taken taken{m_all, m_all ? QSet<QUuid>() : m_ids};
    // The first take() after construction reports all, since m_all starts out true.
    m_all = false;
    m_ids.clear();
    return taken;
}

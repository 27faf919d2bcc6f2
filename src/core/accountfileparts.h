#pragma once

#include "account.h"
#include "accountruntime.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QUuid>

#include <optional>

// What the files built from the store's live state need of one account: the
// account and its runtime entry, if it has one.
struct AccountFilePart {
    Account account;
    std::optional<AccountRuntime> runtime;
};

// Each account's part of the files built from the store's live state, changed
// by the main thread and read by the writer's thread. An answer replaces one
// account's part, a plain copy, so the main thread's work for it does not grow
// with the number of accounts and makes no text: only the writer goes through
// all of them and builds the files.
class AccountFileParts
{
public:
    // The accounts in list order; parts of accounts not in it are dropped.
    void setOrder(const QList<QUuid> &ids);
    void set(const AccountFilePart &part);
    // In account order, accounts without a part left out.
    QList<AccountFilePart> inOrder() const;

private:
    mutable QMutex m_mutex;
    QList<QUuid> m_order;
    QHash<QUuid, AccountFilePart> m_parts;
};

#pragma once

#include "account.h"
#include "accountruntime.h"

#include <QList>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>

class AccountStore;

// What the greeting reads and asks of the account store.
struct GreetingAccounts {
    // The monitored accounts, in the store's order.
    std::function<QList<Account>()> accounts;
    // An account's live state; a new record when the store has none.
    std::function<AccountRuntime(const QUuid &id)> runtime;
    // A forced full refresh, finished when it ends (at once when another is running).
    std::function<QCoro::Task<>()> refresh;
};

// The greeting's view of the one account store, which outlives it.
GreetingAccounts greetingAccounts(AccountStore &store);

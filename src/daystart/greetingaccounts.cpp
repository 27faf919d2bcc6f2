/*
 * Wraps the store in callbacks holding a reference, so each call reads its current state.
 */
#include "greetingaccounts.h"

#include "accountstore.h"

GreetingAccounts greetingAccounts(AccountStore &store)
{
    return {[&store] { return store.accounts(); }, [&store](const QUuid &id) { return store.runtime(id); },
            [&store] { return store.refresh(true); }};
}

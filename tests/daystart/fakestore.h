#pragma once

#include "greetingaccounts.h"

#include <QHash>
#include <QTimer>

#include <qcoro/qcorotimer.h>

// The account store as the greeting sees it: accounts and live state the
// test sets, and refreshes it counts. A refresh lasts while the gate timer
// runs (an idle gate lets it end at once).
class FakeStore
{
public:
    QList<Account> accounts;
    QHash<QUuid, AccountRuntime> runtime;
    int refreshes = 0;
    bool refreshing = false;
    QTimer gate;

    GreetingAccounts seam()
    {
        return {[this] { return accounts; },
                [this](const QUuid &id) { return runtime.value(id); },
                [this] { return refresh(); }};
    }

    QCoro::Task<> refresh()
    {
        refreshing = true;
        co_await gate;
        ++refreshes;
        refreshing = false;
    }

    static Account account(const QString &badge, const std::optional<QString> &configDir = std::nullopt)
    {
        return {QUuid::createUuid(), badge, badge, configDir, std::nullopt};
    }
};

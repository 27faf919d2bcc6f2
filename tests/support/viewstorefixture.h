#pragma once

#include "accountstore.h"
#include "clock.h"
#include "filewriter.h"
#include "settings.h"
#include "storedjson.h"
#include "testhome.h"

#include <QTest>

#include <memory>

// Stores for the interface's tests: real stores over the test home, with the
// accounts given and, once the launch refresh has ended, the states given.
namespace StoreFixture {

// An empty home, which no file write of an earlier test reaches any more.
inline void resetHome()
{
    FileWriter::waitForWrites();
    testHome().reset();
}

inline Account account(const QString &name, const QString &badge)
{
    return {QUuid::createUuid(), name, badge, std::nullopt, std::nullopt};
}

// An account with a profile folder of its own in the home folder, as every
// account but the default profile's has.
inline Account account(const QString &name, const QString &badge, const QString &folderName)
{
    return {QUuid::createUuid(), name, badge, testHome().home() + "/" + folderName, std::nullopt};
}

// A reading fetched now (or `age` seconds ago) with the two windows.
inline AccountRuntime usage(std::optional<double> session, std::optional<double> weekly, double age = 0)
{
    AccountRuntime runtime;
    UsageSnapshot snapshot;
    if (session)
        snapshot.fiveHour = UsageWindow{*session, std::nullopt};
    if (weekly)
        snapshot.sevenDay = UsageWindow{*weekly, std::nullopt};
    snapshot.fetchedAt = Clock::now().addSeconds(-age);
    runtime.snapshot = snapshot;
    runtime.status = AccountStatus::Kind::ok;
    return runtime;
}

// Stores these accounts where the next store loads them from, with the
// first-run discovery marked done.
inline void prepare(const QList<Account> &accounts)
{
    Settings settings;
    settings.setData(QStringLiteral("accounts.v1"), StoredJson::encodeAccounts(accounts));
    settings.setBool(QStringLiteral("seeded.v1"), true);
}

// Whether the store's launch refresh has ended in time.
inline bool launched(const AccountStore &store)
{
    return QTest::qWaitFor([&] { return store.lastRefresh().has_value(); }, 10000);
}

// A store over these accounts whose launch refresh has ended; nullptr when it
// did not end in time.
inline std::unique_ptr<AccountStore> make(const QList<Account> &accounts)
{
    prepare(accounts);
    auto store = std::make_unique<AccountStore>();
    return launched(*store) ? std::move(store) : nullptr;
}

}

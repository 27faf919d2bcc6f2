#pragma once

#include "accountstore.h"
#include "clock.h"
#include "credentials.h"
#include "fakeusageservice.h"
#include "filewriter.h"
#include "settings.h"
#include "storedjson.h"
#include "testhome.h"

#include <QJsonDocument>
#include <QJsonObject>

// Small helpers shared by the tests of the account store and of the views over it.

inline Account makeAccount(const QString &name, const std::optional<QString> &configDir = std::nullopt)
{
    return Account{QUuid::createUuid(), name, name.left(1), configDir, std::nullopt};
}

inline QString profilePath(const QString &folderName)
{
    return testHome().home() + QLatin1Char('/') + folderName;
}

// The account list as a previous run left it.
inline void storeAccountList(const QList<Account> &accounts, bool seeded = true)
{
    Settings settings;
    settings.setData(QStringLiteral("accounts.v1"), StoredJson::encodeAccounts(accounts));
    settings.setBool(QStringLiteral("seeded.v1"), seeded);
    settings.sync();
}

// The path of a file the store writes, once the writes asked for so far have ended.
inline QString supportFile(const QString &name)
{
    FileWriter::waitForWrites();
    return testHome().dataHome() + QStringLiteral("/Quotaring/") + name;
}

// An empty home, which no write of an earlier test reaches any more.
inline void resetHome()
{
    FileWriter::waitForWrites();
    testHome().reset();
}

inline QJsonObject readJsonObject(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object();
}

// Until the launch task's refresh has ended.
inline bool waitForLaunch(const AccountStore &store)
{
    return QTest::qWaitFor([&] { return store.lastRefresh().has_value() && !store.isRefreshing(); }, 20000);
}

// A fixed "now", 2025-03-01 08:00:00 UTC, moved by tests as they like.
struct FixedClock {
    Date now = Date::fromUnixSeconds(1740816000);
    FixedClock()
    {
        Clock::setNow([this] { return now; });
    }
    ~FixedClock() { Clock::reset(); }
    void advance(double seconds) { now = now.addSeconds(seconds); }
};

// A Claude Code login in a profile folder's credentials file.
inline void writeLogin(const std::optional<QString> &configDir, const QString &token,
                       std::optional<Date> expiresAt = std::nullopt, const QString &subscription = "pro")
{
    QJsonObject login{{"accessToken", token}, {"subscriptionType", subscription}};
    if (expiresAt)
        login.insert("expiresAt", expiresAt->unixSeconds() * 1000);
    writeFile(credentialsFilePath(configDir), QJsonDocument(QJsonObject{{"claudeAiOauth", login}}).toJson());
}

// Every file the store writes, and the user's settings, as one text.
inline QByteArray everythingWritten()
{
    return readFile(supportFile("usage-cache.json")) + readFile(supportFile("accounts.json"))
         + readFile(Settings().fileName());
}

// Starts the fake usage service and points the client at it.
inline bool startUsageService(FakeUsageService &service)
{
    if (!service.start())
        return false;
    qputenv("QUOTARING_API_BASE_URL", service.baseUrl().toEncoded());
    return true;
}

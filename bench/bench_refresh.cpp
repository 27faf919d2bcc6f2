// A full refresh of 50 accounts against a usage service that answers every
// request after 200 ms, over HTTPS with HTTP/2 as a real service negotiates it
// (all requests share one connection): the wall time of one refresh as a ratio
// to the answer delay, and the worst lateness of the main thread's event loop
// meanwhile. The floor is the same 50 requests made by a bare network access
// manager against the same server in the same run.

#include "accountstore.h"
#include "h2usageservice.h"
#include "lagmeter.h"
#include "settings.h"
#include "storedjson.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int accountCount = 50;
constexpr int rounds = 5;
constexpr std::chrono::milliseconds answerDelay{200};
constexpr double wallGoal = 1.1;  // times the answer delay
constexpr double lagGoalMs = 10;

QList<Account> makeAccounts()
{
    QList<Account> accounts;
    for (int i = 0; i < accountCount; ++i) {
        const QString folder = testHome().home() + QStringLiteral("/.claude-%1").arg(i);
        accounts.append(Account{QUuid::createUuid(), QStringLiteral("Account %1").arg(i), QStringLiteral("A"), folder,
                                std::nullopt});
        const QJsonObject login{{"accessToken", QStringLiteral("token-%1").arg(i)}, {"subscriptionType", "pro"}};
        writeFile(folder + QStringLiteral("/.credentials.json"),
                  QJsonDocument(QJsonObject{{"claudeAiOauth", login}}).toJson());
    }
    return accounts;
}

// Counts the replies that did not come over HTTP/2; the figures mean nothing then.
struct ProtocolCheck {
    int replies = 0;
    int notHttp2 = 0;

    void watch(QNetworkAccessManager *session)
    {
        QObject::connect(session, &QNetworkAccessManager::finished, [this](QNetworkReply *reply) {
            ++replies;
            notHttp2 += !reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
        });
    }
};

struct Figures {
    double wallMs = 0;
    double lagMs = 0;
};

// The floor: the same requests from a bare session, all at once.
Figures bareRequests(QNetworkAccessManager &session, const QUrl &url)
{
    LagMeter lag;
    lag.start();
    QElapsedTimer wall;
    wall.start();
    int pending = accountCount;
    for (int i = 0; i < accountCount; ++i) {
        QNetworkReply *reply = session.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, [reply, &pending] {
            reply->readAll();
            reply->deleteLater();
            --pending;
        });
    }
    while (pending > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return {wall.nsecsElapsed() / 1e6, lag.stop()};
}

Figures storeRefresh(AccountStore &store)
{
    LagMeter lag;
    lag.start();
    QElapsedTimer wall;
    wall.start();
    QCoro::waitFor(store.refresh(true));
    return {wall.nsecsElapsed() / 1e6, lag.stop()};
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}
}

int main(int argc, char *argv[])
{
    testHome();
    QCoreApplication app(argc, argv);

    H2UsageService service;
    if (!service.start(answerDelay))
        return 2;
    qputenv("QUOTARING_API_BASE_URL", service.baseUrl().toEncoded());

    const QList<Account> accounts = makeAccounts();
    Settings settings;
    settings.setData(QStringLiteral("accounts.v1"), StoredJson::encodeAccounts(accounts));
    settings.setBool(QStringLiteral("seeded.v1"), true);
    settings.sync();

    AccountStore store;
    // The launch refresh also learns every profile's e-mail, so each measured
    // refresh makes one usage request per account, as every later one does.
    // It also leaves the connection open, as between two timed refreshes.
    QCoreApplication::processEvents();
    while (store.isRefreshing() || !store.lastRefresh())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // The store's requests cannot but use HTTP/2: the server refuses a client
    // that does not offer it. The floor's are checked.
    ProtocolCheck protocol;
    QNetworkAccessManager bare;
    protocol.watch(&bare);
    const QUrl usageUrl = service.baseUrl().resolved(QUrl(QStringLiteral("/api/oauth/usage")));
    bareRequests(bare, usageUrl); // opens its connection

    std::vector<double> refreshWall, refreshLag, floorWall, floorLag;
    int ok = 0;
    for (int round = 0; round < rounds; ++round) {
        const Figures floor = bareRequests(bare, usageUrl);
        floorWall.push_back(floor.wallMs);
        floorLag.push_back(floor.lagMs);
        const Figures refresh = storeRefresh(store);
        refreshWall.push_back(refresh.wallMs);
        refreshLag.push_back(refresh.lagMs);
        ok = 0;
        for (const Account &account : accounts)
            ok += store.runtime(account.id).status == AccountStatus::Kind::ok;
        if (ok != accountCount)
            break;
    }

    if (protocol.replies == 0 || protocol.notHttp2 > 0) {
        std::printf("FAIL: %d of %d replies did not use HTTP/2; the figures would not be what users see\n",
                    protocol.notHttp2, protocol.replies);
        return 1;
    }
    if (ok != accountCount) {
        std::printf("FAIL: only %d of %d accounts were refreshed\n", ok, accountCount);
        return 1;
    }

    const double delayMs = double(answerDelay.count());
    const double wallRatio = median(refreshWall) / delayMs;
    const auto verdict = [](bool met) { return met ? "goal met" : "GOAL MISSED"; };
    std::printf("refresh of %d accounts over HTTP/2 (%d replies checked), answers after %.0f ms, median of %d:\n",
                accountCount, protocol.replies, delayMs, rounds);
    std::printf("  wall time %.1f ms = %.2f x the answer delay (goal <= %.1f x, %s); "
                "floor %.1f ms = %.2f x; ratio to floor %.2f\n",
                median(refreshWall), wallRatio, wallGoal, verdict(wallRatio <= wallGoal), median(floorWall),
                median(floorWall) / delayMs, median(refreshWall) / median(floorWall));
    std::printf("  worst main-thread lag %.1f ms (median round %.1f ms; goal <= %.0f ms, %s); "
                "floor %.1f ms (median round %.1f ms)\n",
                worst(refreshLag), median(refreshLag), lagGoalMs, verdict(worst(refreshLag) <= lagGoalMs),
                worst(floorLag), median(floorLag));
    return 0;
}

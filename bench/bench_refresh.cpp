// A full refresh of 50 accounts against a usage service that answers every
// request after 200 ms: the wall time of the refresh, and the worst lateness
// of the main thread's event loop meanwhile.

#include "accountstore.h"
#include "fakeusageservice.h"
#include "settings.h"
#include "storedjson.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <cstdio>

namespace {
constexpr int accountCount = 50;
constexpr std::chrono::milliseconds answerDelay{200};
constexpr double wallBudgetMs = 1.5 * 200;
constexpr double lagBudgetMs = 20;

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

// The longest time the event loop took beyond a 1 ms tick.
class LagMeter
{
public:
    LagMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_worstMs = std::max(m_worstMs, m_sinceTick.nsecsElapsed() / 1e6 - 1);
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_worstMs = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return m_worstMs;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    double m_worstMs = 0;
};
}

int main(int argc, char *argv[])
{
    testHome();
    QCoreApplication app(argc, argv);

    FakeUsageService service;
    if (!service.start())
        return 2;
    qputenv("QUOTARING_API_BASE_URL", service.baseUrl().toEncoded());
    FakeUsageService::Answer usage = FakeUsageService::Answer::json(R"({"five_hour":{"utilization":42},"seven_day":{"utilization":7}})");
    usage.delay = answerDelay;
    service.setAnswer(QStringLiteral("/api/oauth/usage"), usage);
    FakeUsageService::Answer profile = FakeUsageService::Answer::json(R"({"account":{"email":"me@example.com"}})");
    profile.delay = answerDelay;
    service.setAnswer(QStringLiteral("/api/oauth/profile"), profile);

    const QList<Account> accounts = makeAccounts();
    Settings settings;
    settings.setData(QStringLiteral("accounts.v1"), StoredJson::encodeAccounts(accounts));
    settings.setBool(QStringLiteral("seeded.v1"), true);
    settings.sync();

    AccountStore store;
    // The launch refresh also learns every profile's e-mail, so the measured
    // refresh makes one usage request per account, as every later one does.
    QCoreApplication::processEvents();
    while (store.isRefreshing() || !store.lastRefresh())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // How many accounts wait for the service at the same time.
    int mostWaiting = 0;
    QObject::connect(&store, &AccountStore::runtimeChanged, [&] {
        const auto table = store.runtimeTable();
        const auto waiting = std::count_if(table.cbegin(), table.cend(), [](const AccountRuntime &r) {
            return r.status == AccountStatus::Kind::loading;
        });
        mostWaiting = std::max(mostWaiting, int(waiting));
    });

    LagMeter lag;
    lag.start();
    QElapsedTimer wall;
    wall.start();
    QCoro::waitFor(store.refresh(true));
    const double wallMs = wall.nsecsElapsed() / 1e6;
    const double worstLagMs = lag.stop();

    int ok = 0;
    for (const Account &account : accounts)
        ok += store.runtime(account.id).status == AccountStatus::Kind::ok;
    const auto verdict = [](double value, double budget) { return value <= budget ? "within budget" : "OVER BUDGET"; };
    std::printf("full refresh of %d accounts (%d ok, up to %d waiting at once), answers after %lld ms: "
                "%.1f ms wall time (budget %.0f ms, %s)\n",
                accountCount, ok, mostWaiting, qlonglong(answerDelay.count()), wallMs, wallBudgetMs,
                verdict(wallMs, wallBudgetMs));
    std::printf("worst main-thread event-loop lag: %.1f ms (budget %.0f ms, %s)\n", worstLagMs, lagBudgetMs,
                verdict(worstLagMs, lagBudgetMs));
    return ok == accountCount ? 0 : 1;
}

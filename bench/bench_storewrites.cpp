// How long the main thread is busy per store change with 50 accounts: one
// usage answer per turn of the event loop (each rewrites the accounts summary
// and the usage cache), and a burst of 50 "loading" changes in one turn, as a
// full refresh begins. Measured as the main thread's own CPU time, first for
// the store alone, then with the dock built and loaded (hidden), each next to
// an empty turn of the event loop measured in the same run.
#include "accountstore.h"
#include "clock.h"
#include "daystart.h"
#include "dockpanelcontroller.h"
#include "filewriter.h"
#include "projectstore.h"
#include "settings.h"
#include "storedjson.h"
#include "testhome.h"

#include <QApplication>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int accountCount = 50;
constexpr int rounds = 7;
constexpr int emptyTurns = 2000;

double threadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Runs what the changes so far queued, over a few turns of the loop.
void drain()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Main-thread time of one empty turn: a queued call that does nothing.
double emptyTurnMicroseconds()
{
    QObject target;
    std::vector<double> perRound;
    for (int round = 0; round < rounds; ++round) {
        const double start = threadMicroseconds();
        for (int i = 0; i < emptyTurns; ++i) {
            QMetaObject::invokeMethod(&target, [] {}, Qt::QueuedConnection);
            drain();
        }
        perRound.push_back((threadMicroseconds() - start) / emptyTurns);
    }
    return median(perRound);
}

AccountRuntime answer(int i, int round)
{
    AccountRuntime runtime;
    runtime.status = AccountStatus::Kind::ok;
    runtime.profile = AccountProfile{QStringLiteral("person%1@example.com").arg(i), std::nullopt, QStringLiteral("Pro")};
    runtime.profileToken = QStringLiteral("fingerprint-%1").arg(i);
    runtime.snapshot = UsageSnapshot{UsageWindow{double((i + round) % 100), Clock::now().addSeconds(3600)},
                                     UsageWindow{double(i % 100), Clock::now().addSeconds(86400)}, std::nullopt,
                                     std::nullopt, Clock::now()};
    runtime.nextAllowedFetch = Clock::now().addSeconds(60);
    return runtime;
}

// Each account's answer in a turn of its own.
double answerMicroseconds(AccountStore &store)
{
    std::vector<double> perRound;
    for (int round = 0; round < rounds; ++round) {
        double busy = 0;
        for (int i = 0; i < accountCount; ++i) {
            const AccountRuntime runtime = answer(i, round);
            const QUuid id = store.accounts().at(i).id;
            const double start = threadMicroseconds();
            store.storeRuntime(runtime, id);
            drain();
            busy += threadMicroseconds() - start;
        }
        FileWriter::waitForWrites();
        perRound.push_back(busy / accountCount);
    }
    return median(perRound);
}

// Every account turns "loading" in the same turn.
double loadingBurstMicroseconds(AccountStore &store)
{
    std::vector<double> perRound;
    for (int round = 0; round < rounds; ++round) {
        const double start = threadMicroseconds();
        for (const Account &account : store.accounts()) {
            AccountRuntime runtime = store.runtime(account.id);
            runtime.status = AccountStatus::Kind::loading;
            store.storeRuntime(runtime, account.id);
        }
        drain();
        perRound.push_back((threadMicroseconds() - start) / accountCount);
    }
    return median(perRound);
}

void report(const char *what, double micros, double floor)
{
    std::printf("  %-38s %8.1f us per change = %6.1f x empty turn\n", what, micros, micros / floor);
}

}

int main(int argc, char *argv[])
{
    testHome();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);

    QList<Account> accounts;
    for (int i = 0; i < accountCount; ++i) {
        accounts.append({QUuid::createUuid(), QStringLiteral("Account number %1").arg(i), QString::number(i % 10),
                         testHome().home() + QStringLiteral("/.claude-%1").arg(i), std::nullopt});
    }
    Settings settings;
    settings.setData(QStringLiteral("accounts.v1"), StoredJson::encodeAccounts(accounts));
    settings.setBool(QStringLiteral("seeded.v1"), true);
    settings.sync();

    // No logins: the launch refresh ends at once, and the answers below are stored directly.
    AccountStore store;
    if (!QTest::qWaitFor([&] { return store.lastRefresh().has_value() && !store.isRefreshing(); }, 20000))
        return 2;
    FileWriter::waitForWrites();

    const double floor = emptyTurnMicroseconds();
    std::printf("main-thread CPU time, %d accounts (empty turn of the event loop: %.2f us)\n", accountCount, floor);
    std::printf(" store alone:\n");
    report("one usage answer per turn", answerMicroseconds(store), floor);
    report("50 loading changes in one turn", loadingBurstMicroseconds(store), floor);

    ProjectStore projects;
    DayStart dayStart(store);
    DockPanelController dock(&store, &projects, &dayStart, Screen(Screen::Kind::main), std::nullopt);
    if (!QTest::qWaitFor([&] { return dock.panel()->rootObject() != nullptr; }, 20000))
        return 3;
    drain();
    std::printf(" store with the dock loaded (hidden):\n");
    report("one usage answer per turn", answerMicroseconds(store), floor);
    report("50 loading changes in one turn", loadingBurstMicroseconds(store), floor);
    FileWriter::waitForWrites();
    return 0;
}

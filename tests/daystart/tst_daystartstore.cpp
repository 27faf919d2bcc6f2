#include "accountstorehelpers.h"
#include "claudelookup.h"
#include "daystart.h"
#include "fakeclaude.h"

#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <sys/stat.h>

using namespace std::chrono_literals;

// The greeting over the real account store.
class TestDayStartStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetHome();
        setClaudeSystemPathsOverride(std::nullopt);
        FakeClaude::install(testHome().home() + QStringLiteral("/.local/bin/claude"));
    }

    void greetsTheStoresAccountsThenForcesARefresh()
    {
        const FixedClock clock;
        const Account running = makeAccount("Work", profilePath(".claude-work"));
        const Account idle = makeAccount("Personal", profilePath(".claude-personal"));
        storeAccountList({running, idle});
        AccountStore store;
        QVERIFY(waitForLaunch(store));

        // A session in use, and a next fetch that only a forced refresh ignores.
        AccountRuntime live;
        live.snapshot = UsageSnapshot{UsageWindow{12, clock.now.addSeconds(3600)}, {}, {}, {}, clock.now};
        live.status = AccountStatus::Kind::ok;
        live.nextAllowedFetch = clock.now.addSeconds(3600);
        store.storeRuntime(live, running.id);

        DayStartTimings timings;
        timings.refreshPause = 10ms;
        DayStart dayStart(store, timings);
        QCOMPARE(dayStart.targetAccounts(), store.accounts());

        QCoro::waitFor(dayStart.sendGreeting(true));
        QCOMPARE(dayStart.lastResult().value_or(QString()), QStringLiteral("W already running · P ✓"));
        QCOMPARE(FakeClaude::calls().size(), 1);
        QCOMPARE(FakeClaude::calls()[0].config, profilePath(".claude-personal"));
        // Refreshed although its next fetch was an hour away: no login there.
        QCOMPARE(store.runtime(running.id).status.kind(), AccountStatus::Kind::notSignedIn);
    }

    void aGreetingLeavesTheSharedPoolToTheRefresh()
    {
        // As on a one-CPU machine, where Qt's shared pool has one thread.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        FakeUsageService service;
        QVERIFY(startUsageService(service));
        service.setAnswer("/api/oauth/usage", FakeUsageService::Answer::json(R"({"five_hour":{"utilization":5}})"));
        service.setAnswer("/api/oauth/profile", FakeUsageService::Answer::json("{}"));
        // The fake `claude` of the folder "wait" runs until the test opens the gate.
        const Account greeted = makeAccount("Greeted", profilePath("wait"));
        const Account other = makeAccount("Other", profilePath(".claude-other"));
        writeLogin(other.configDir, "token");
        storeAccountList({greeted, other});
        const QString gate = testHome().home() + QStringLiteral("/claude-gate");
        QCOMPARE(::mkfifo(QFile::encodeName(gate).constData(), 0600), 0);

        AccountStore store;
        QVERIFY(waitForLaunch(store));
        DayStartTimings timings;
        timings.refreshPause = 10ms;
        timings.claudeTimeLimit = 30s; // a wrong outcome ends in time
        DayStart dayStart(store, timings);
        dayStart.setAccountIDs({greeted.id});
        QCoro::Task<> run = dayStart.sendGreeting(false);
        QTRY_COMPARE(FakeClaude::calls().size(), 1);

        // The greeting holds its thread; the refresh still gets the shared one.
        QCoro::waitFor(store.refreshAccount(other, true));
        QCOMPARE(store.runtime(other.id).status.kind(), AccountStatus::Kind::ok);
        QCOMPARE(store.runtime(other.id).snapshot->fiveHour->utilization, 5.0);
        QVERIFY(dayStart.isSending());

        QFile opened(gate);
        QVERIFY(opened.open(QIODevice::WriteOnly));
        opened.write("go\n");
        opened.close();
        QCoro::waitFor(run);
        QCOMPARE(dayStart.lastResult().value_or(QString()), QStringLiteral("G ✓"));
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    }
};

QUOTARING_TEST_MAIN(TestDayStartStore)
#include "tst_daystartstore.moc"

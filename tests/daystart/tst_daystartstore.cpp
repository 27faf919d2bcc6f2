#include "../core/storefixture.h"
#include "claudelookup.h"
#include "daystart.h"
#include "fakeclaude.h"

#include <qcoro/qcorotask.h>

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
};

QUOTARING_TEST_MAIN(TestDayStartStore)
#include "tst_daystartstore.moc"

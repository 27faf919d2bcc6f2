/*
 * Checks the figures worked out from an account's stored runtime: the menu's value, whether a
 * reading is stale, and the effective interval in minutes. Before each data row, init() builds and
 * launches a new store with one account; storeState() then replaces that account's runtime, so the
 * row alone decides the reading and the pace. Tests that depend on time hold it still with
 * FixedClock, which lets them check limits to the exact second.
 */
#include "accountstorehelpers.h"

// The values the views derive from an account's live state.
class TestAccountStoreDerived : public QObject
{
    Q_OBJECT

private:
    using Window = std::optional<UsageWindow>;
    // Made once with the test object, so its id stays the same while the stores come and go.
    const Account account = makeAccount("Work");
    std::unique_ptr<AccountStore> store;

    void storeState(const std::optional<UsageSnapshot> &snapshot, std::optional<double> pace = std::nullopt)
    {
        // A whole new runtime replaces what the launch refresh left, so nothing from that refresh
        // mixes with the values of the row.
        AccountRuntime runtime;
        runtime.snapshot = snapshot;
        runtime.pace = pace;
        runtime.status = AccountStatus::Kind::ok;
        store->storeRuntime(runtime, account.id);
    }

    // A window relative to now: resetsIn absent means no reset time.
    static Window window(double utilization, std::optional<double> resetsIn = std::nullopt)
    {
        std::optional<Date> resetsAt;
        if (resetsIn)
            resetsAt = Clock::now().addSeconds(*resetsIn);
        return UsageWindow{utilization, resetsAt};
    }

private slots:
    void init()
    {
        resetHome();
        storeAccountList({account});
        store = std::make_unique<AccountStore>();
        QVERIFY(waitForLaunch(*store));
    }
    void cleanup()
    {
        // Qt Test calls cleanup() after a failed row too, so neither the store nor a changed clock
        // reaches the next row.
        store.reset();
        Clock::reset();
    }

    void menuValue_data()
    {
        QTest::addColumn<MenuMetric>("metric");
        QTest::addColumn<Window>("fiveHour");
        QTest::addColumn<Window>("sevenDay");
        QTest::addColumn<Window>("sevenDayOpus");
        QTest::addColumn<QVariant>("expected");
        // Reset times are computed here but judged under a second FixedClock in the test body.
        // Both stand at the same moment, so a window 0 s away is still exactly 0 s away there.
        const FixedClock clock;
        const Window none;
        QTest::newRow("session") << MenuMetric::session << window(42.5, 60) << window(70) << none << QVariant(42.5);
        // Without a reset time a window counts as current.
        QTest::newRow("session, no reset time") << MenuMetric::session << window(42.5) << none << none << QVariant(42.5);
        // Once its reset time has come, a window's figure belongs to a past period: there is no
        // value, not the old 42.5. Exactly 0 s away already counts as reset.
        QTest::newRow("session reset a second ago") << MenuMetric::session << window(42.5, -1) << window(70) << none << QVariant();
        QTest::newRow("session resetting now") << MenuMetric::session << window(42.5, 0) << window(70) << none << QVariant();
        QTest::newRow("session absent") << MenuMetric::session << none << window(70) << none << QVariant();
        QTest::newRow("weekly") << MenuMetric::weekly << window(40) << window(70, 3600) << none << QVariant(70.0);
        QTest::newRow("weekly reset") << MenuMetric::weekly << window(40) << window(70, -5) << none << QVariant();
        QTest::newRow("highest") << MenuMetric::highest << window(40) << window(70) << none << QVariant(70.0);
        QTest::newRow("highest, session higher") << MenuMetric::highest << window(90) << window(70) << none << QVariant(90.0);
        // The larger figure is picked among windows that are still current: 90 has been reset, so
        // 70 is left.
        QTest::newRow("highest, session reset") << MenuMetric::highest << window(90, -1) << window(70) << none << QVariant(70.0);
        QTest::newRow("highest, weekly absent") << MenuMetric::highest << window(40) << none << none << QVariant(40.0);
        // The highest is taken from session and weekly; 99 in the Opus window alone gives no
        // value.
        QTest::newRow("highest, only opus") << MenuMetric::highest << none << none << window(99) << QVariant();
    }

    void menuValue()
    {
        QFETCH(MenuMetric, metric);
        QFETCH(Window, fiveHour);
        QFETCH(Window, sevenDay);
        QFETCH(Window, sevenDayOpus);
        QFETCH(QVariant, expected);
        const FixedClock clock;
        storeState(UsageSnapshot{fiveHour, sevenDay, sevenDayOpus, std::nullopt, clock.now});
        const auto value = store->menuValue(account.id, metric);
        QCOMPARE(value.has_value(), expected.isValid());
        if (value)
            QCOMPARE(*value, expected.toDouble());
    }

    void noReadingHasNoValue()
    {
        QVERIFY(!store->menuValue(account.id, MenuMetric::highest));
        QVERIFY(!store->menuValue(QUuid::createUuid(), MenuMetric::session));
        storeState(std::nullopt);
        QVERIFY(!store->menuValue(account.id, MenuMetric::session));
        // Without a reading there is nothing to be stale, for a known account as for an unknown
        // id.
        QVERIFY(!store->isStale(account.id));
        QVERIFY(!store->isStale(QUuid::createUuid()));
    }

    void isStale_data()
    {
        QTest::addColumn<int>("refreshMinutes");
        QTest::addColumn<QVariant>("pace");
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("stale");
        // The rows fit a limit of three refresh intervals, or two paces if that is longer, with
        // the limit itself already stale. One minute gives 180 s and two give 360 s; a pace of 180
        // s gives 360 s, while a pace of 60 s gives 120 s and leaves the limit at 180 s.
        QTest::newRow("179 s") << 1 << QVariant() << 179.0 << false;
        QTest::newRow("180 s") << 1 << QVariant() << 180.0 << true;
        QTest::newRow("paced, 359 s") << 1 << QVariant(180.0) << 359.0 << false;
        QTest::newRow("paced, 360 s") << 1 << QVariant(180.0) << 360.0 << true;
        QTest::newRow("slow pace, 179 s") << 1 << QVariant(60.0) << 179.0 << false;
        QTest::newRow("two minutes, 359 s") << 2 << QVariant() << 359.0 << false;
        QTest::newRow("two minutes, 360 s") << 2 << QVariant() << 360.0 << true;
        // A reading dated after the present, as when the system clock was set back, has a negative
        // age and is not stale.
        QTest::newRow("from the future") << 1 << QVariant() << -30.0 << false;
    }

    void isStale()
    {
        QFETCH(int, refreshMinutes);
        QFETCH(QVariant, pace);
        QFETCH(double, age);
        QFETCH(bool, stale);
        FixedClock clock;
        store->setRefreshMinutes(refreshMinutes);
        storeState(UsageSnapshot{window(10), std::nullopt, std::nullopt, std::nullopt, clock.now},
                   pace.isValid() ? std::optional(pace.toDouble()) : std::nullopt);
        // The reading is dated at the old time and then the clock moves, so its age is exactly
        // that of the row.
        clock.advance(age);
        QCOMPARE(store->isStale(account.id), stale);
    }

    void effectiveIntervalMinutes_data()
    {
        QTest::addColumn<QVariant>("pace");
        QTest::addColumn<int>("minutes");
        QTest::newRow("no pace") << QVariant() << 1;
        QTest::newRow("rate-limit pace") << QVariant(180.0) << 3;
        // 100 s is 1.67 minutes and comes out as 2; cutting off the fraction would claim a shorter
        // interval than the real one.
        QTest::newRow("restored 100 s") << QVariant(100.0) << 2;
        // A pace of 30 s is shorter than the refresh interval of one minute, so the interval
        // decides.
        QTest::newRow("below the interval") << QVariant(30.0) << 1;
    }

    void effectiveIntervalMinutes()
    {
        QFETCH(QVariant, pace);
        QFETCH(int, minutes);
        // An id with no runtime has no pace and gets the plain refresh interval.
        QCOMPARE(store->effectiveIntervalMinutes(QUuid::createUuid()), 1);
        storeState(std::nullopt, pace.isValid() ? std::optional(pace.toDouble()) : std::nullopt);
        QCOMPARE(store->effectiveIntervalMinutes(account.id), minutes);
    }
};

QUOTARING_TEST_MAIN(TestAccountStoreDerived)
#include "tst_accountstore_derived.moc"

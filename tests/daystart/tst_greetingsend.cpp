/*
 * Drives a real DayStart against a fake store, a fake `claude` executable and a clock that stands
 * still until a test moves it. A test fills the store, builds the DayStart and starts it by
 * sendGreeting(), tick(), a wake signal or just the event loop. It then checks the result text,
 * the saved settings, the recorded `claude` calls and the number of store refreshes. Settings that
 * a test writes must be in place before the DayStart is built. init() restores the home folder,
 * the fake and the time before each test.
 */
#include "claudelookup.h"
#include "clock.h"
#include "daystart.h"
#include "daystartkeys.h"
#include "fakeclaude.h"
#include "fakestore.h"
#include "settingsdate.h"
#include "systemwake.h"
#include "testhome.h"

#include <QSignalSpy>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

namespace {

// Used for both the clock and the calendar, so the machine's own zone plays no part.
const QTimeZone berlin("Europe/Berlin");

// 2026-03-05 is a Thursday.
Date thursdayAt(const QString &time)
{
    // The format demands the milliseconds, so write "07:00:00.000"; a shorter text gives an
    // invalid time.
    return Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime::fromString(time, QStringLiteral("HH:mm:ss.zzz")), berlin));
}

// Cuts the waits to 10 ms, since these run on real timers while the test clock stands still. The
// check interval and the time limit for `claude` keep their defaults unless a test sets them.
DayStartTimings shortTimings()
{
    DayStartTimings timings;
    timings.wakeDelay = 10ms;
    timings.stayAwakeMargin = 10ms;
    timings.stayAwakeHold = 10ms;
    timings.refreshPause = 10ms;
    return timings;
}

// A fake `claude` that hangs is stopped soon.
DayStartTimings hangingTimings()
{
    DayStartTimings timings = shortTimings();
    timings.claudeTimeLimit = 300ms;
    return timings;
}

UsageSnapshot fiveHourWindow(double utilization, std::optional<Date> resetsAt)
{
    UsageSnapshot snapshot;
    snapshot.fiveHour = UsageWindow{utilization, resetsAt};
    return snapshot;
}

// Opens the settings anew on each call, so a test sees what DayStart has stored and not what it
// holds in memory.
std::optional<QString> lastFiredDay()
{
    return Settings().stringValue(DayStartKeys::lastFiredDay);
}

}

class TestGreetingSend : public QObject
{
    Q_OBJECT

    Date m_now;

    // The DayStart works through the seam of the store, so the store has to outlive it; the tests
    // declare the store first. The calendar is set after construction, yet in time for the launch
    // check, which runs only on a later turn of the event loop.
    std::unique_ptr<DayStart> makeDayStart(FakeStore &store, DayStartTimings timings = shortTimings())
    {
        auto dayStart = std::make_unique<DayStart>(store.seam(), timings);
        dayStart->setCalendar(GreetingCalendar{
            berlin, {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday}});
        return dayStart;
    }

private slots:
    void initTestCase()
    {
        // No system bus: no wake events from outside and no inhibitor lock.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
        // The lambda reads m_now at each call, so assigning m_now is all a test needs to move the
        // time.
        Clock::setNow([this] { return m_now; });
    }

    void init()
    {
        testHome().reset();
        setClaudeSystemPathsOverride(std::nullopt);
        forgetFoundClaude();
        // Installed after the reset, because it lives inside the test home.
        FakeClaude::install(testHome().home() + QStringLiteral("/.local/bin/claude"));
        // Undoes any move of the clock by the previous test. With dayStart.enabled set and nothing
        // fired, a greeting is due at this moment.
        m_now = thursdayAt(QStringLiteral("07:00:00.000"));
    }

    // The installed lambda points at this test object, so it is removed before the object goes.
    void cleanupTestCase() { Clock::reset(); }

    // One failing account must not stop the others. The three parts of the result follow the order
    // of the accounts, and each account gets its part whether it succeeded or not.
    void runRecordsOneResultPerAccount()
    {
        FakeStore store;
        store.accounts = {FakeStore::account("W", "/profiles/work"), FakeStore::account("P", "/profiles/fail"),
                          FakeStore::account("C")};
        auto dayStart = makeDayStart(store);
        QSignalSpy sending(dayStart.get(), &DayStart::isSendingChanged);

        QCoro::waitFor(dayStart->sendGreeting(false));

        QCOMPARE(dayStart->lastResult().value_or(QString()), QStringLiteral("W ✓ · P failed (exit status 3) · C ✓"));
        QCOMPARE(dayStart->lastRun(), m_now);
        // The result and the time of the run must also reach the settings, not just the object.
        const Settings settings;
        QCOMPARE(settings.stringValue(DayStartKeys::lastResult).value_or(QString()), dayStart->lastResult().value_or(QString()));
        QCOMPARE(readDate(settings, DayStartKeys::lastRun), m_now);
        // One change to sending and one back, however many accounts there are. The store likewise
        // refreshes once for the whole run and not per account.
        QCOMPARE(sending.size(), 2);
        QVERIFY(!dayStart->isSending());
        QCOMPARE(store.refreshes, 1);

        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].config, QStringLiteral("/profiles/work"));
        QCOMPARE(calls[1].config, QStringLiteral("/profiles/fail"));
        // An account without a folder of its own runs `claude` with the config variable unset,
        // rather than with an empty one.
        QCOMPARE(calls[2].config, QStringLiteral("(unset)"));
    }

    // The hanging account comes first, so W can only succeed if the time limit really ends the
    // wait for H.
    void hungClaudeFailsAndTheRunGoesOn()
    {
        FakeStore store;
        store.accounts = {FakeStore::account("H", "/profiles/hang"), FakeStore::account("W", "/profiles/work")};
        DayStartTimings timings = shortTimings();
        timings.claudeTimeLimit = 2s; // ample for the fake to start, even on a busy machine
        auto dayStart = makeDayStart(store, timings);
        QCoro::waitFor(dayStart->sendGreeting(false));
        QCOMPARE(dayStart->lastResult().value_or(QString()), QStringLiteral("H failed (stopped after 2 s) · W ✓"));
    }

    void runningSessionsAreSkipped_data()
    {
        QTest::addColumn<bool>("skipRunning");
        QTest::addColumn<bool>("hasRuntime");
        QTest::addColumn<bool>("hasSnapshot");
        QTest::addColumn<double>("utilization");
        QTest::addColumn<double>("resetIn"); // seconds after the run's start; NaN: no reset time
        QTest::addColumn<QString>("result");
        // A quiet NaN marks a missing reset time, since 0 and negative numbers are real cases
        // here: a reset at the start and one a minute ago.
        const double none = qQNaN();
        // The only skipped row. It needs all of these together: skipping asked for, a usage
        // snapshot, a utilization above zero and a reset time after the start of the run. The rows
        // below take away one of them at a time, and the account is greeted.
        QTest::newRow("running session") << true << true << true << 12.0 << 3600.0 << "A already running";
        QTest::newRow("Send now greets anyway") << false << true << true << 12.0 << 3600.0 << "A ✓";
        QTest::newRow("unused window") << true << true << true << 0.0 << 3600.0 << "A ✓";
        QTest::newRow("no reset time") << true << true << true << 12.0 << none << "A ✓";
        QTest::newRow("window already reset") << true << true << true << 12.0 << -60.0 << "A ✓";
        // A window that resets at the very moment of the run counts as over.
        QTest::newRow("resets at the start") << true << true << true << 12.0 << 0.0 << "A ✓";
        QTest::newRow("no usage yet") << true << true << false << 0.0 << none << "A ✓";
        QTest::newRow("no live state") << true << false << false << 0.0 << none << "A ✓";
    }

    void runningSessionsAreSkipped()
    {
        QFETCH(bool, skipRunning);
        QFETCH(bool, hasRuntime);
        QFETCH(bool, hasSnapshot);
        QFETCH(double, utilization);
        QFETCH(double, resetIn);
        QFETCH(QString, result);
        FakeStore store;
        store.accounts = {FakeStore::account("A", "/profiles/a")};
        // Two levels can be missing: no runtime at all for the account, or a runtime whose
        // snapshot is still empty. Both must lead to a greeting.
        if (hasRuntime) {
            AccountRuntime runtime;
            if (hasSnapshot)
                runtime.snapshot = fiveHourWindow(utilization, qIsNaN(resetIn) ? std::nullopt
                                                                                : std::optional(m_now.addSeconds(resetIn)));
            store.runtime.insert(store.accounts[0].id, runtime);
        }
        auto dayStart = makeDayStart(store);
        QCoro::waitFor(dayStart->sendGreeting(skipRunning));
        QCOMPARE(dayStart->lastResult().value_or(QString()), result);
        // A skipped account must not start `claude` at all, so the expected number of calls
        // follows from the result text.
        QCOMPARE(FakeClaude::calls().size(), result.endsWith(QStringLiteral("running")) ? 0 : 1);
    }

    void blankMessageSendsTheDefault_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sent");
        QTest::newRow("empty") << "" << "Good morning Claude";
        // Spaces, a line break and a tab count as blank. The next row shows that trimming serves
        // only this test: a text with other characters is sent with its outer spaces.
        QTest::newRow("blank") << " \n\t " << "Good morning Claude";
        QTest::newRow("spaces kept") << "  Hello there  " << "  Hello there  ";
    }

    void blankMessageSendsTheDefault()
    {
        QFETCH(QString, message);
        QFETCH(QString, sent);
        FakeStore store;
        store.accounts = {FakeStore::account("A")};
        auto dayStart = makeDayStart(store);
        dayStart->setMessage(message);
        QCoro::waitFor(dayStart->sendGreeting(false));
        // The "--" ends the options, so a message that begins with a dash is still taken as text.
        // value(0) yields an empty call if none was recorded, and the comparison fails instead of
        // reading past the end.
        QCOMPARE(FakeClaude::calls().value(0).args, (QStringList{"-p", "--model", "haiku", "--", sent}));
    }

    void aTextThatOnlyRunsAClaudeCommandIsNotSent()
    {
        FakeStore store;
        store.accounts = {FakeStore::account("A")};
        auto dayStart = makeDayStart(store);
        dayStart->setMessage(QStringLiteral("/usage"));
        QCoro::waitFor(dayStart->sendGreeting(false));
        // The refusal is reported like any other failure of the account, but no process is
        // started.
        QCOMPARE(dayStart->lastResult().value_or(QString()), QStringLiteral("A failed (refused: starts with /)"));
        QVERIFY(FakeClaude::calls().isEmpty());
    }

    // Without accounts the run ends before it touches anything: no sending state, no time of a
    // last run in memory or settings, and no refresh.
    void noTargetsChangesNothing()
    {
        FakeStore store;
        auto dayStart = makeDayStart(store);
        QSignalSpy sending(dayStart.get(), &DayStart::isSendingChanged);
        QCoro::waitFor(dayStart->sendGreeting(false));
        QCOMPARE(sending.size(), 0);
        QVERIFY(!dayStart->lastRun());
        QVERIFY(!Settings().contains(DayStartKeys::lastRun));
        QCOMPARE(store.refreshes, 0);
    }

    void secondRunWhileSendingReturnsAtOnce()
    {
        FakeStore store;
        store.accounts = {FakeStore::account("H", "/profiles/hang")};
        auto dayStart = makeDayStart(store, hangingTimings());
        // A QCoro task starts running when it is called and returns at its first wait, so
        // isSending() is already true on the next line.
        QCoro::Task<> first = dayStart->sendGreeting(false);
        QVERIFY(dayStart->isSending());
        QCoro::Task<> second = dayStart->sendGreeting(false);
        // Ready at once means that the second call neither waited for the first run nor queued
        // another one. The single recorded call and single refresh below confirm it.
        QVERIFY(second.isReady());
        QCoro::waitFor(first);
        // The limit is 300 ms, and the text rounds it up to a full second.
        QCOMPARE(dayStart->lastResult().value_or(QString()), QStringLiteral("H failed (stopped after 1 s)"));
        QCOMPARE(FakeClaude::calls().size(), 1);
        QCOMPARE(store.refreshes, 1);
    }

    void runEndsWithTheStoreRefresh()
    {
        FakeStore store;
        store.accounts = {FakeStore::account("A")};
        store.gate.setSingleShot(true);
        // Holds the fake refresh open for up to an hour, which leaves time to look at the state in
        // between. Restarting the timer with 0 further down lets it finish on the next turn of the
        // event loop.
        store.gate.start(1h);
        auto dayStart = makeDayStart(store);
        QCoro::Task<> run = dayStart->sendGreeting(false);
        QTRY_VERIFY(store.refreshing);
        // Sending is over before the refresh; the run itself is not.
        QVERIFY(!dayStart->isSending());
        QCOMPARE(dayStart->lastResult().value_or(QString()), QStringLiteral("A ✓"));
        QVERIFY(!run.isReady());
        store.gate.start(0);
        QCoro::waitFor(run);
        QCOMPARE(store.refreshes, 1);
    }

    void dueCheckGreetsOncePerDay()
    {
        // Only the switch is written; the greeting time and the weekday rule stay at their
        // defaults.
        writeFile(Settings().fileName(), R"({"dayStart.enabled": true})");
        FakeStore store;
        store.accounts = {FakeStore::account("A", "/profiles/a"), FakeStore::account("B", "/profiles/b")};
        AccountRuntime running;
        running.snapshot = fiveHourWindow(12, m_now.addSeconds(3600));
        store.runtime.insert(store.accounts[0].id, running);
        auto dayStart = makeDayStart(store);

        dayStart->tick();
        // The day is marked inside tick(), while the sending still goes on. A later check on the
        // same day then finds the mark even if the run fails or takes long.
        QCOMPARE(lastFiredDay(), QStringLiteral("2026-3-5"));
        QVERIFY(dayStart->isSending());
        // The refresh is the last step of a run, so waiting for it also waits for the result.
        QTRY_COMPARE(store.refreshes, 1);
        // The due check skips sessions that already run.
        QCOMPARE(dayStart->lastResult().value_or(QString()), QStringLiteral("A already running · B ✓"));

        // 08:00 is still inside the three-hour window, so only the stored day keeps the second
        // tick() from greeting again.
        m_now = thursdayAt(QStringLiteral("08:00:00.000"));
        dayStart->tick();
        QVERIFY(!dayStart->isSending());
        // B's call from the first tick(); A was skipped and never started `claude`.
        QCOMPARE(FakeClaude::calls().size(), 1);
    }

    void dueCheckWaitsForAManualRun()
    {
        writeFile(Settings().fileName(), R"({"dayStart.enabled": true})");
        FakeStore store;
        store.accounts = {FakeStore::account("H", "/profiles/hang")};
        auto dayStart = makeDayStart(store, hangingTimings());
        QCoro::Task<> manual = dayStart->sendGreeting(false);
        dayStart->tick();
        // A check that meets a running send must leave the day unmarked. Marking it here would
        // lose the day's greeting, because the later check would take it as done.
        QVERIFY(!lastFiredDay());
        QCoro::waitFor(manual);

        dayStart->tick();
        QCOMPARE(lastFiredDay(), QStringLiteral("2026-3-5"));
        // One refresh from the manual run and one from the due greeting.
        QTRY_COMPARE(store.refreshes, 2);
    }

    void firstCheckRunsOnALaterTurn()
    {
        writeFile(Settings().fileName(), R"({"dayStart.enabled": true})");
        FakeStore store;
        auto dayStart = makeDayStart(store);
        // Building the object must not check at once, or the calendar set in makeDayStart() would
        // come too late.
        QVERIFY(!lastFiredDay());
        // With no accounts the day is still marked, and nothing else changes.
        QTRY_COMPARE(lastFiredDay(), QStringLiteral("2026-3-5"));
        QVERIFY(!dayStart->lastRun());
    }

    void timerChecksAgain()
    {
        FakeStore store;
        DayStartTimings timings = shortTimings();
        timings.checkInterval = 20ms;
        auto dayStart = makeDayStart(store, timings);
        // Uses up the launch check while the feature is off, so that it cannot be what marks the
        // day below.
        QCoreApplication::processEvents(); // the launch check, while switched off
        dayStart->setEnabled(true);
        QTRY_COMPARE(lastFiredDay(), QStringLiteral("2026-3-5"));
    }

    void wakeAfterTheGreetingTimeCatchesUp()
    {
        // Asleep from 06:00 to 09:30 with the greeting at 07:00.
        writeFile(Settings().fileName(), R"({"dayStart.enabled": true, "dayStart.lastFiredDay": "2026-3-4"})");
        FakeStore store;
        m_now = thursdayAt(QStringLiteral("06:00:00.000"));
        auto dayStart = makeDayStart(store);
        // Lets the launch check run at 06:00, before the greeting is due. Otherwise it could run
        // at 09:30 and mark the day in place of the wake check.
        QCoreApplication::processEvents();

        m_now = thursdayAt(QStringLiteral("09:30:00.000"));
        emit SystemWake::instance().woke();
        // The next greeting is now Friday at 07:00, 21.5 hours away and far beyond the ten-minute
        // limit for staying awake.
        QVERIFY(!dayStart->isStayingAwake());
        // The check after a wake waits for wakeDelay, here 10 ms, so nothing has changed right
        // after the signal.
        QCOMPARE(lastFiredDay(), QStringLiteral("2026-3-4"));
        QTRY_COMPARE(lastFiredDay(), QStringLiteral("2026-3-5"));
    }

    void wakeShortlyBeforeTheGreetingStaysAwake()
    {
        writeFile(Settings().fileName(), R"({"dayStart.enabled": true})");
        FakeStore store;
        store.accounts = {FakeStore::account("A")};
        DayStartTimings timings = shortTimings();
        timings.wakeDelay = 1h; // only the stay-awake checks here
        auto dayStart = makeDayStart(store, timings);
        // Set before the launch check runs, which therefore finds the greeting still 50 ms ahead
        // and does nothing.
        m_now = thursdayAt(QStringLiteral("06:59:59.950"));
        QCoreApplication::processEvents();

        emit SystemWake::instance().woke();
        QVERIFY(dayStart->isStayingAwake());
        // The clock does not advance by itself. It must reach 07:00 before the pending stay-awake
        // check looks at it, or the greeting would not be due yet.
        m_now = thursdayAt(QStringLiteral("07:00:00.000"));
        QTRY_COMPARE(lastFiredDay(), QStringLiteral("2026-3-5"));
        QTRY_VERIFY(!dayStart->isStayingAwake());
        // Waits for the run to end before the DayStart and the store go out of scope.
        QTRY_COMPARE(store.refreshes, 1);
    }

    void wakeLongBeforeTheGreetingDoesNotStayAwake()
    {
        writeFile(Settings().fileName(), R"({"dayStart.enabled": true})");
        FakeStore store;
        auto dayStart = makeDayStart(store);
        // Twenty minutes ahead of the greeting, twice the limit, so the machine may go back to
        // sleep.
        m_now = thursdayAt(QStringLiteral("06:40:00.000"));
        emit SystemWake::instance().woke();
        QVERIFY(!dayStart->isStayingAwake());
    }
};

QUOTARING_TEST_MAIN(TestGreetingSend)
#include "tst_greetingsend.moc"

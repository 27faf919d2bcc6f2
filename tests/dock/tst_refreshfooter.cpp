#include "accountstorehelpers.h"
#include "colours.h"
#include "refreshfooter.h"
#include "refreshfootermodel.h"

#include <QSignalSpy>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

const Date now = Date::fromUnixSeconds(1'700'000'000);

AccountRuntime runtimeWith(AccountStatus status, std::optional<Date> fetchedAt)
{
    AccountRuntime runtime;
    runtime.status = status;
    if (fetchedAt)
        runtime.snapshot = UsageSnapshot{UsageWindow{12, {}}, {}, {}, {}, *fetchedAt};
    return runtime;
}

// Rate limited for another 60 s from `at`, paced to every 3 minutes, last read at `readAt`.
AccountRuntime limitedFor60s(const Date &at, const Date &readAt)
{
    AccountRuntime runtime = runtimeWith(AccountStatus::rateLimited(at.addSeconds(60)), readAt);
    runtime.pace = 180;
    return runtime;
}

}

class TestRefreshFooter : public QObject {
    Q_OBJECT

private slots:
    void updatedAt_data()
    {
        QTest::addColumn<std::optional<AccountRuntime>>("runtime");
        QTest::addColumn<std::optional<Date>>("lastRefresh");
        QTest::addColumn<std::optional<Date>>("expected");
        const Date fetched = now.addSeconds(-120);
        const Date refreshed = now.addSeconds(-30);
        using Runtime = std::optional<AccountRuntime>;
        using When = std::optional<Date>;
        QTest::newRow("the reading's time wins")
            << Runtime(runtimeWith(AccountStatus::Kind::ok, fetched)) << When(refreshed) << When(fetched);
        QTest::newRow("no reading: the last full refresh")
            << Runtime(runtimeWith(AccountStatus::failed("Network down"), {})) << When(refreshed) << When(refreshed);
        QTest::newRow("no entry: the last full refresh") << Runtime() << When(refreshed) << When(refreshed);
        QTest::newRow("nothing yet") << Runtime() << When() << When();
    }

    void updatedAt()
    {
        QFETCH(std::optional<AccountRuntime>, runtime);
        QFETCH(std::optional<Date>, lastRefresh);
        QFETCH(std::optional<Date>, expected);
        QCOMPARE(RefreshFooter::updatedAt(runtime, lastRefresh), expected);
    }

    void rateLimitedUntil_data()
    {
        QTest::addColumn<std::optional<AccountRuntime>>("runtime");
        QTest::addColumn<std::optional<Date>>("expected");
        using Runtime = std::optional<AccountRuntime>;
        using When = std::optional<Date>;
        const Date later = now.addSeconds(240);
        QTest::newRow("limit still holds")
            << Runtime(runtimeWith(AccountStatus::rateLimited(later), now)) << When(later);
        QTest::newRow("limit ends now") << Runtime(runtimeWith(AccountStatus::rateLimited(now), now)) << When();
        QTest::newRow("limit has passed")
            << Runtime(runtimeWith(AccountStatus::rateLimited(now.addSeconds(-1)), now)) << When();
        QTest::newRow("not rate limited") << Runtime(runtimeWith(AccountStatus::Kind::ok, now)) << When();
        QTest::newRow("no entry") << Runtime() << When();
    }

    void rateLimitedUntil()
    {
        QFETCH(std::optional<AccountRuntime>, runtime);
        QFETCH(std::optional<Date>, expected);
        QCOMPARE(RefreshFooter::rateLimitedUntil(runtime, now), expected);
    }

    void statusText_data()
    {
        QTest::addColumn<bool>("isRefreshing");
        QTest::addColumn<std::optional<Date>>("updatedAt");
        QTest::addColumn<QString>("expected");
        using When = std::optional<Date>;
        QTest::newRow("refreshing, whatever the age") << true << When(now.addSeconds(-7200)) << "Updating\u2026";
        QTest::newRow("refreshing, nothing yet") << true << When() << "Updating\u2026";
        QTest::newRow("nothing yet") << false << When() << "Not updated yet";
        QTest::newRow("just now") << false << When(now.addSeconds(-59)) << "Updated just now";
        QTest::newRow("two minutes") << false << When(now.addSeconds(-120)) << "Updated 2 min ago";
        QTest::newRow("hours") << false << When(now.addSeconds(-3 * 3600)) << "Updated 3 h ago";
    }

    void statusText()
    {
        QFETCH(bool, isRefreshing);
        QFETCH(std::optional<Date>, updatedAt);
        QFETCH(QString, expected);
        QCOMPARE(RefreshFooter::statusText(isRefreshing, updatedAt, now), expected);
    }

    void intervalText_data()
    {
        QTest::addColumn<std::optional<Date>>("rateLimitedUntil");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("normal") << std::optional<Date>() << 1 << "\u00B7 every 1 min";
        QTest::newRow("paced, limit over") << std::optional<Date>() << 3 << "\u00B7 every 3 min";
        QTest::newRow("limited") << std::optional(now) << 3 << "\u00B7 limited, every 3 min";
    }

    void intervalText()
    {
        QFETCH(std::optional<Date>, rateLimitedUntil);
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QCOMPARE(RefreshFooter::intervalText(rateLimitedUntil, minutes), expected);
    }

    void footerOfAStore()
    {
        resetHome();
        FixedClock clock;
        const Account work = makeAccount("Work", profilePath(".claude-work"));
        storeAccountList({work});
        AccountStore store;
        RefreshFooterModel footer;
        footer.setStore(&store);
        footer.setAccountId(uuidText(work.id));
        QCOMPARE(footer.statusText(), "Not updated yet");
        QCOMPARE(footer.intervalText(), "\u00B7 every 1 min");

        // The launch refresh finds no login: the age of that refresh shows.
        QVERIFY(waitForLaunch(store));
        QCOMPARE(footer.statusText(), "Updated just now");
        clock.advance(120);
        QCOMPARE(footer.statusText(), "Updated just now"); // redrawn only by the timer or the store
        footer.setRedrawInterval(10);
        QTRY_COMPARE(footer.statusText(), "Updated 2 min ago");

        // What the footer showed at each redraw during a refresh that waits
        // for the usage service until the service goes away.
        FakeUsageService service;
        QVERIFY(startUsageService(service));
        service.setAnswer("/api/oauth/usage", FakeUsageService::Answer::stalled());
        writeLogin(work.configDir, "token");
        QList<std::pair<QString, QColor>> shown;
        connect(&footer, &AccountViewModel::changed, this,
                [&] { shown.append({footer.statusText(), footer.dotColor()}); });
        QCoro::Task<> refresh = store.refresh(true);
        QTRY_VERIFY(shown.contains(std::pair<QString, QColor>("Updating\u2026", statusOrange())));
        service.stop();
        QCoro::waitFor(refresh);
        QTRY_COMPARE(shown.last(), (std::pair<QString, QColor>("Updated just now", statusGreen())));
    }

    void limitedUntilTheLimitEnds()
    {
        resetHome();
        FixedClock clock;
        const Account work = makeAccount("Work", profilePath(".claude-work"));
        storeAccountList({work});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        store.storeRuntime(limitedFor60s(clock.now, clock.now), work.id);

        RefreshFooterModel footer;
        footer.setRedrawInterval(3'600'000);
        footer.setStore(&store);
        footer.setAccountId(uuidText(work.id));
        QCOMPARE(footer.intervalText(), "\u00B7 limited, every 3 min");
        clock.advance(61);
        QCOMPARE(footer.intervalText(), "\u00B7 limited, every 3 min");
        footer.setRedrawInterval(10);
        QTRY_COMPARE(footer.intervalText(), "\u00B7 every 3 min");
    }

    // Off screen the footer follows neither the store nor the clock; it is
    // brought up to date the moment it is back on screen.
    void offScreenUntilShownAgain()
    {
        resetHome();
        FixedClock clock;
        const Account work = makeAccount("Work", profilePath(".claude-work"));
        storeAccountList({work});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        RefreshFooterModel footer;
        footer.setStore(&store);
        footer.setAccountId(uuidText(work.id));
        footer.setRedrawInterval(10);
        QCOMPARE(footer.statusText(), "Updated just now");

        footer.setInView(false);
        QSignalSpy redrawn(&footer, &AccountViewModel::changed);
        clock.advance(600);
        store.storeRuntime(limitedFor60s(clock.now, clock.now.addSeconds(-180)), work.id);
        QCoreApplication::processEvents();
        QCOMPARE(redrawn.count(), 0);
        QCOMPARE(footer.statusText(), "Updated just now");

        footer.setInView(true);
        QCOMPARE(redrawn.count(), 1);
        QCOMPARE(footer.statusText(), "Updated 3 min ago");
        QCOMPARE(footer.intervalText(), "\u00B7 limited, every 3 min");
        // And the clock's redraws run again.
        clock.advance(120);
        QTRY_COMPARE(footer.statusText(), "Updated 5 min ago");
    }

    void withoutAccountTheStoresInterval()
    {
        resetHome();
        AccountStore store;
        store.setRefreshMinutes(2);
        RefreshFooterModel footer;
        footer.setStore(&store);
        QCOMPARE(footer.intervalText(), "\u00B7 every 2 min");
    }
};

QUOTARING_TEST_MAIN(TestRefreshFooter)
#include "tst_refreshfooter.moc"

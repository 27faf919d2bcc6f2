/*
 * Exercises AccountStore's refreshes from the login on disk to the files written afterwards, with
 * a fake HTTP service giving the answers. Most tests start a store without a login, let its launch
 * refresh end, write a login, wait for one refresh and compare the account's runtime. Writing the
 * login last matters: the launch refresh then has no token to send and can't disturb the request
 * counts. Tests that compare times create a FixedClock before the store, so that stored times can
 * be matched exactly. Others change the store while an answer is still delayed, to see which
 * results are dropped.
 */
#include "accountstorehelpers.h"
#include "toolpaths.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <qcoro/qcorotask.h>

using Answer = FakeUsageService::Answer;

// The refresh engine against a real usage service on loopback.
class TestAccountStoreRefresh : public QObject
{
    Q_OBJECT

private:
    FakeUsageService service;
    std::unique_ptr<AccountStore> store;
    const QString usagePath = "/api/oauth/usage";
    const QString profilePath_ = "/api/oauth/profile";
    // The three percentages differ, so a mixed-up window would show. Only the five-hour window has
    // a reset time and there is no Opus window, which is why the tests expect empty values there.
    const QByteArray usageDocument = R"({"five_hour":{"utilization":42.5,"resets_at":"2025-03-01T10:00:00Z"},)"
                                     R"("seven_day":{"utilization":12},"seven_day_sonnet":{"utilization":3}})";

    // A store whose launch refresh has ended, over the given accounts.
    void startStore(const QList<Account> &accounts)
    {
        // The order matters: the store needs the account list when it is built, and the log is
        // emptied only after the launch refresh, so later counts hold the test's own requests
        // alone.
        storeAccountList(accounts);
        store = std::make_unique<AccountStore>();
        QVERIFY(waitForLaunch(*store));
        service.clearRequests();
    }

    // A started store over one account in a folder of its own.
    Account startWithOneAccount()
    {
        const Account account = makeAccount("Work", profilePath(".claude-work"));
        startStore({account});
        return account;
    }

    qsizetype requestsFor(const QString &path) const
    {
        // The list is copied into a local first, so that begin and end belong to the same list.
        const QList<FakeUsageService::Request> all = service.requests();
        return std::count_if(all.begin(), all.end(), [&](const auto &r) { return r.path() == path.toUtf8(); });
    }

    // A refresh of the account, once its usage request waits for a slow answer.
    QCoro::Task<> refreshWaitingForTheService(const Account &account)
    {
        // This is an ordinary function that hands on the store's task, not a coroutine. The 200 ms
        // delay leaves the caller a gap between the request's arrival and its answer in which to
        // remove or change the account.
        writeLogin(account.configDir, "token");
        Answer slow = Answer::json(usageDocument);
        slow.delay = std::chrono::milliseconds(200);
        service.setAnswer(usagePath, slow);
        // QCoro tasks start running when they are called, so the refresh is already under way
        // here. The wait below runs the event loop until the request reaches the service.
        auto refresh = store->refreshAccount(account, false);
        // The caller checks that the request came.
        [[maybe_unused]] const bool came = QTest::qWaitFor([&] { return !service.requests().isEmpty(); });
        return refresh;
    }

    // Takes the fingerprint from OAuthCredential itself, so the tests check which login a profile
    // belongs to without fixing what a fingerprint looks like.
    static QString fingerprintOf(const QString &token)
    {
        OAuthCredential login;
        login.accessToken = token;
        return login.tokenFingerprint();
    }

    // A healthy state that is due for a refresh: read 600 s before the given time and allowed
    // again 540 s before it, 60 s after the reading. Because that moment has passed, an unforced
    // refresh isn't skipped. The profile values differ from the service's answers, so a replaced
    // profile would show.
    static AccountRuntime goodState(Date at)
    {
        AccountRuntime runtime;
        runtime.snapshot = UsageSnapshot{UsageWindow{10, std::nullopt}, std::nullopt, std::nullopt, std::nullopt,
                                         at.addSeconds(-600)};
        runtime.profile = AccountProfile{"old@example.com", "Old Org", "Pro"};
        runtime.status = AccountStatus::Kind::ok;
        runtime.nextAllowedFetch = at.addSeconds(-540);
        return runtime;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startUsageService(service));
    }

    void init()
    {
        resetHome();
        ToolPaths::clearOverrides();
        // Puts back the good answers that an earlier test may have replaced. The request log is
        // left alone here, since startStore empties it later.
        service.setAnswer(usagePath, Answer::json(usageDocument));
        service.setAnswer(profilePath_, Answer::json(R"({"account":{"email_address":"me@example.com"},)"
                                                     R"("organization":{"name":"Acme"}})"));
    }

    void cleanup()
    {
        // The store goes before the clock is reset, so it never sees the time jump from the fixed
        // clock to the real one.
        store.reset();
        Clock::reset();
    }

    void aSuccessStoresTheReadingAndTheProfile()
    {
        FixedClock clock;
        const Account account = startWithOneAccount();
        writeLogin(account.configDir, "secret-token-1", clock.now.addSeconds(3600), "max");
        // This address is only a label read from the folder. It must end up in labelEmail and not
        // replace the address the service gives.
        writeFile(*account.configDir + "/.claude.json", R"({"oauthAccount":{"emailAddress":"label@example.com"}})");

        QCoro::waitFor(store->refreshAccount(account, false));
        const AccountRuntime runtime = store->runtime(account.id);
        QCOMPARE(runtime.status, AccountStatus(AccountStatus::Kind::ok));
        QCOMPARE(runtime.snapshot->fiveHour->utilization, 42.5);
        // 1740823200 is 2025-03-01T10:00:00Z in Unix seconds, the resets_at of the answer.
        QCOMPARE(runtime.snapshot->fiveHour->resetsAt, Date::fromUnixSeconds(1740823200));
        QCOMPARE(runtime.snapshot->sevenDay, (UsageWindow{12, std::nullopt}));
        QVERIFY(!runtime.snapshot->sevenDayOpus);
        QCOMPARE(runtime.snapshot->sevenDaySonnet, (UsageWindow{3, std::nullopt}));
        QCOMPARE(runtime.snapshot->fetchedAt, clock.now);
        QCOMPARE(runtime.nextAllowedFetch, clock.now.addSeconds(60));
        QVERIFY(!runtime.pace);
        // The address and organization come from the profile answer, but the plan comes from the
        // login, where "max" is turned into "Max". The address is found under "email_address"
        // here.
        QCOMPARE(runtime.profile, (AccountProfile{"me@example.com", "Acme", "Max"}));
        QCOMPARE(runtime.profileToken, fingerprintOf("secret-token-1"));
        QCOMPARE(runtime.profileAttempts, 1);
        QCOMPARE(runtime.labelEmail, QStringLiteral("label@example.com"));

        const QList<FakeUsageService::Request> requests = service.requests();
        // The size is checked before the indexing below. Usage is asked for first and the profile
        // second.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].path(), usagePath.toUtf8());
        QCOMPARE(requests[0].header("Authorization"), QByteArray("Bearer secret-token-1"));
        QCOMPARE(requests[1].path(), profilePath_.toUtf8());

        QVERIFY(readJsonObject(supportFile("usage-cache.json")).contains(uuidText(account.id)));
        const QJsonObject entry = readJsonObject(supportFile("accounts.json")).value("accounts")[0].toObject();
        QCOMPARE(entry.value("email").toString(), QStringLiteral("me@example.com"));
        QCOMPARE(entry.value("session").toDouble(), 42.5);
        // The token has to go out in the request header, but it must not turn up in anything the
        // helper collects from disk.
        QVERIFY(!everythingWritten().contains("secret-token-1"));
    }

    void aRefreshShowsLoadingFirst()
    {
        const Account account = startWithOneAccount();
        writeLogin(account.configDir, "token");
        QList<AccountStatus> seen;
        connect(store.get(), &AccountStore::runtimeChanged, this,
                [&] { seen.append(store->runtime(account.id).status); });
        QCoro::waitFor(store->refreshAccount(account, true));
        // Comparing the whole list also fixes the number of signals: the reading and the profile
        // arrive through separate requests, yet only one change follows loading.
        QCOMPARE(seen, (QList<AccountStatus>{AccountStatus::Kind::loading, AccountStatus::Kind::ok}));
    }

    void failuresBecomeStatuses_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<AccountStatus>("expected");
        QTest::newRow("503") << Answer::withStatus(503) << AccountStatus::failed("Anthropic returned HTTP 503.");
        // The redirect isn't followed: the 302 itself becomes the failure.
        QTest::newRow("302") << Answer::withStatus(302, {{"Location", "/elsewhere"}})
                             << AccountStatus::failed("Anthropic returned HTTP 302.");
        QTest::newRow("401") << Answer::withStatus(401) << AccountStatus(AccountStatus::Kind::unauthorized);
        QTest::newRow("403") << Answer::withStatus(403) << AccountStatus(AccountStatus::Kind::unauthorized);
        // This is valid JSON, but not the object a usage answer has to be, so it fails like text
        // that can't be parsed. The 204 below fails too: a success code without a body is no
        // reading.
        QTest::newRow("an array") << Answer::json("[1,2]")
                                  << AccountStatus::failed("Unexpected response from Anthropic.");
        QTest::newRow("not json") << Answer::json("<html>")
                                  << AccountStatus::failed("Unexpected response from Anthropic.");
        QTest::newRow("empty") << Answer::withStatus(204) << AccountStatus::failed("Unexpected response from Anthropic.");
        Answer closed;
        closed.ending = Answer::Ending::closeBeforeAnswer;
        // A failed status without a message stands for any failure text, as long as there is one.
        // The test body treats this row separately.
        QTest::newRow("no answer") << closed << AccountStatus(AccountStatus::Kind::failed);
    }

    void failuresBecomeStatuses()
    {
        QFETCH(Answer, answer);
        QFETCH(AccountStatus, expected);
        FixedClock clock;
        const Account account = startWithOneAccount();
        writeLogin(account.configDir, "token");
        const AccountRuntime before = goodState(clock.now);
        store->storeRuntime(before, account.id);
        // Storing the state may already have written these files. With them gone, the checks at
        // the end see only what the refresh writes.
        QFile::remove(supportFile("usage-cache.json"));
        QFile::remove(supportFile("accounts.json"));
        service.setAnswer(usagePath, answer);

        QCoro::waitFor(store->refresh(true));
        QVERIFY(!store->isRefreshing());
        const AccountRuntime after = store->runtime(account.id);
        if (expected == AccountStatus::Kind::failed && expected.message().isEmpty()) {
            QCOMPARE(after.status.kind(), AccountStatus::Kind::failed);
            QVERIFY(!after.status.message().isEmpty());
        } else {
            QCOMPARE(after.status, expected);
        }
        // A failure changes the status alone. The last good reading and profile stay, and the next
        // allowed fetch isn't pushed back, so a later unforced refresh is still due.
        QCOMPARE(after.snapshot, before.snapshot);
        QCOMPARE(after.profile, before.profile);
        QCOMPARE(after.nextAllowedFetch, before.nextAllowedFetch);
        QVERIFY(!after.pace);
        // After a failed usage request the profile isn't asked for. The account list is still
        // written, since the status changed, but the reading cache is not, as there is no new
        // reading.
        QCOMPARE(requestsFor(profilePath_), 0);
        QVERIFY(QFile::exists(supportFile("accounts.json")));
        QVERIFY(!QFile::exists(supportFile("usage-cache.json")));
    }

    void aRateLimitPacesTheAccount_data()
    {
        QTest::addColumn<QList<FakeUsageService::Header>>("headers");
        QTest::addColumn<double>("limitedFor");
        // The wait is never shorter than 60 s, so 30 becomes 60 while 600 is kept. A missing
        // header, a date or "inf" gives no usable number of seconds and falls back to 300.
        QTest::newRow("30 s") << QList<FakeUsageService::Header>{{"Retry-After", "30"}} << 60.0;
        QTest::newRow("no header") << QList<FakeUsageService::Header>{} << 300.0;
        QTest::newRow("600 s") << QList<FakeUsageService::Header>{{"Retry-After", "600"}} << 600.0;
        QTest::newRow("a date") << QList<FakeUsageService::Header>{{"Retry-After", "Wed, 21 Oct 2015 07:28:00 GMT"}}
                                << 300.0;
        QTest::newRow("infinite") << QList<FakeUsageService::Header>{{"Retry-After", "inf"}} << 300.0;
    }

    void aRateLimitPacesTheAccount()
    {
        QFETCH(QList<FakeUsageService::Header>, headers);
        QFETCH(double, limitedFor);
        FixedClock clock;
        const Account account = startWithOneAccount();
        writeLogin(account.configDir, "token");
        service.setAnswer(usagePath, Answer::withStatus(429, headers));

        QCoro::waitFor(store->refreshAccount(account, true));
        AccountRuntime runtime = store->runtime(account.id);
        // Only the status carries the time taken from the header. The pace and the next allowed
        // fetch are 180 s in every row.
        QCOMPARE(runtime.status, AccountStatus::rateLimited(clock.now.addSeconds(limitedFor)));
        QCOMPARE(runtime.pace, 180.0);
        QCOMPARE(runtime.nextAllowedFetch, clock.now.addSeconds(180));
        const QJsonObject cached = readJsonObject(supportFile("usage-cache.json"));
        QVERIFY(cached.isEmpty()); // no reading yet, so nothing to keep

        // The pace outlives the next success.
        service.setAnswer(usagePath, Answer::json(usageDocument));
        // 200 s is past the 180 s pace, so the unforced refresh goes out instead of being skipped.
        clock.advance(200);
        QCoro::waitFor(store->refreshAccount(account, false));
        runtime = store->runtime(account.id);
        QCOMPARE(runtime.status, AccountStatus(AccountStatus::Kind::ok));
        QCOMPARE(runtime.pace, 180.0);
        // Without a pace the next fetch would be allowed after 60 s, as in the plain success test.
        // Here it stays at 180 s, which is the 3 minutes checked below.
        QCOMPARE(runtime.nextAllowedFetch, clock.now.addSeconds(180));
        QCOMPARE(store->effectiveIntervalMinutes(account.id), 3);
        // The pace reaches the cache only now, because the account has its first reading to be
        // stored with.
        QCOMPARE(readJsonObject(supportFile("usage-cache.json")).value(uuidText(account.id))["pace"].toDouble(), 180.0);
    }

    void theSkipMargin_data()
    {
        QTest::addColumn<double>("nextIn");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("fetched");
        // An unforced refresh may run up to 10 s early: at exactly 10 s it fetches, at 11 s it is
        // skipped. Force ignores the time altogether.
        QTest::newRow("11 s ahead") << 11.0 << false << false;
        QTest::newRow("10 s ahead") << 10.0 << false << true;
        QTest::newRow("passed") << -5.0 << false << true;
        QTest::newRow("an hour ahead, forced") << 3600.0 << true << true;
    }

    void theSkipMargin()
    {
        QFETCH(double, nextIn);
        QFETCH(bool, force);
        QFETCH(bool, fetched);
        FixedClock clock;
        const Account account = startWithOneAccount();
        writeLogin(account.configDir, "token");
        AccountRuntime before = goodState(clock.now);
        before.nextAllowedFetch = clock.now.addSeconds(nextIn);
        store->storeRuntime(before, account.id);
        // The spy is created after the state is stored, so that change isn't counted. A skipped
        // refresh must then give no signal and leave the whole runtime as it was, without a
        // passing loading status.
        QSignalSpy changed(store.get(), &AccountStore::runtimeChanged);

        QCoro::waitFor(store->refreshAccount(account, force));
        QCOMPARE(requestsFor(usagePath), fetched ? 1 : 0);
        if (!fetched) {
            QCOMPARE(changed.count(), 0);
            QCOMPARE(store->runtime(account.id), before);
        }
    }

    void aReadingFromTheFutureIsRefreshedOnTheNextTick_data()
    {
        QTest::addColumn<double>("ahead"); // seconds after now
        QTest::newRow("clock set back a day") << 86400.0;
        QTest::newRow("absurd") << 1e15;
    }

    void aReadingFromTheFutureIsRefreshedOnTheNextTick()
    {
        QFETCH(double, ahead);
        FixedClock clock;
        const Account account = makeAccount("Work", profilePath(".claude-work"));
        // The login and the cache must exist before the store is built, because this test is about
        // what loading and the launch refresh make of them. That is why startStore isn't used.
        writeLogin(account.configDir, "token");
        storeAccountList({account});
        writeFile(supportFile("usage-cache.json"),
                  QStringLiteral(R"({"%1":{"snapshot":{"fiveHour":{"utilization":40},"fetchedAt":%2}}})")
                      .arg(uuidText(account.id))
                      .arg(clock.now.addSeconds(ahead).sinceReference, 0, 'f')
                      .toUtf8());

        // Ticks every 20 ms, each a minute of the clock below.
        service.clearRequests();
        store = std::make_unique<AccountStore>(AccountStore::Timing{std::chrono::milliseconds(20), std::chrono::hours(1)});
        // A reading time ahead of the clock is pulled back to now on loading. In the first row
        // 86400 s ahead becomes 0, so the next fetch is allowed in 60 s rather than after a day.
        QCOMPARE(store->runtime(account.id).snapshot->fetchedAt, clock.now);
        QCOMPARE(store->runtime(account.id).nextAllowedFetch, clock.now.addSeconds(60));
        QVERIFY(waitForLaunch(*store));
        // The launch refresh is skipped: the next fetch is 60 s ahead, more than the 10 s margin.
        QCOMPARE(requestsFor(usagePath), 0);

        // The fixed clock moves only here. Once the fetch is due, the store's own timer sends it,
        // so the checks below run the event loop until that has happened. The utilization going
        // from the cached 40 to 42.5 shows that the reading was replaced.
        clock.advance(60);
        QTRY_COMPARE(requestsFor(usagePath), 1);
        QTRY_COMPARE(store->runtime(account.id).snapshot->fiveHour->utilization, 42.5);
    }

    void loginProblemsSendNothing_data()
    {
        QTest::addColumn<QString>("login");    // "none", "expiredNow", "expiredAnHourAgo"
        QTest::addColumn<QByteArray>("keychain"); // a fake Keychain tool's script, or empty
        QTest::addColumn<AccountStatus>("expected");
        QTest::newRow("no login") << "none" << QByteArray() << AccountStatus(AccountStatus::Kind::notSignedIn);
        // The expiry moment itself counts as expired: a login that ends exactly at the clock's
        // time is no longer used.
        QTest::newRow("expires now") << "expiredNow" << QByteArray() << AccountStatus(AccountStatus::Kind::tokenExpired);
        QTest::newRow("expired") << "expiredAnHourAgo" << QByteArray() << AccountStatus(AccountStatus::Kind::tokenExpired);
        QTest::newRow("keychain refuses") << "none"
                                          << QByteArray("#!/bin/sh\necho 'User interaction is not allowed.' >&2\nexit 36\n")
                                          << AccountStatus(AccountStatus::Kind::keychainDenied);
        // The tool succeeds and prints valid JSON, but there is no login in it. That is reported
        // as a failure to read, not as being signed out.
        QTest::newRow("keychain garbage") << "none" << QByteArray("#!/bin/sh\necho '{}'\nexit 0\n")
                                          << AccountStatus::failed("Claude Code's saved login couldn't be read.");
    }

    void loginProblemsSendNothing()
    {
        QFETCH(QString, login);
        QFETCH(QByteArray, keychain);
        QFETCH(AccountStatus, expected);
        FixedClock clock;
        const Account account = startWithOneAccount();
        if (!keychain.isEmpty())
            ToolPaths::setOverride(Tool::security, writeScript(testHome().home() + "/security", keychain));
        if (login == "expiredNow")
            writeLogin(account.configDir, "token", clock.now);
        else if (login == "expiredAnHourAgo")
            writeLogin(account.configDir, "token", clock.now.addSeconds(-3600));
        // This state is already due, so the unforced refresh gets as far as the login. It is
        // stored before the signal is connected, which keeps the setup out of the recorded
        // statuses.
        const AccountRuntime before = goodState(clock.now);
        store->storeRuntime(before, account.id);
        QList<AccountStatus> seen;
        connect(store.get(), &AccountStore::runtimeChanged, this,
                [&] { seen.append(store->runtime(account.id).status); });

        QCoro::waitFor(store->refreshAccount(account, false));
        const AccountRuntime after = store->runtime(account.id);
        // The login is read with the label e-mail, before loading shows; its problem still follows loading.
        QCOMPARE(seen, (QList<AccountStatus>{AccountStatus::Kind::loading, expected}));
        QCOMPARE(after.status, expected);
        // A login problem keeps the old reading, just as a failed request does, and neither usage
        // nor profile is asked for.
        QCOMPARE(after.snapshot, before.snapshot);
        QCOMPARE(service.requests().size(), 0);
    }

    void theProfileIsAskedForThreeTimesPerLogin()
    {
        FixedClock clock;
        const Account account = startWithOneAccount();
        writeLogin(account.configDir, "first", std::nullopt, "pro");
        // The answer has no e-mail address, which gives the store a reason to ask again at the
        // next refresh.
        service.setAnswer(profilePath_, Answer::json(R"({"organization":{"name":"Acme"}})"));

        for (int i = 0; i < 4; ++i)
            QCoro::waitFor(store->refreshAccount(account, true));
        // Four refreshes make only three profile requests: after the third try for the same login
        // the store stops asking.
        QCOMPARE(requestsFor(profilePath_), 3);
        QCOMPARE(store->runtime(account.id).profileAttempts, 3);
        QCOMPARE(store->runtime(account.id).profile, (AccountProfile{std::nullopt, "Acme", "Pro"}));

        // The plan follows the login even without asking.
        writeLogin(account.configDir, "first", std::nullopt, "team");
        QCoro::waitFor(store->refreshAccount(account, true));
        QCOMPARE(requestsFor(profilePath_), 3);
        QCOMPARE(store->runtime(account.id).profile, (AccountProfile{std::nullopt, "Acme", "Team"}));

        // Another login forgets the profile and may ask again; a failed
        // answer keeps what is known.
        writeLogin(account.configDir, "second", std::nullopt, "pro");
        service.setAnswer(profilePath_, Answer::withStatus(500));
        QCoro::waitFor(store->refreshAccount(account, true));
        // The new token starts the count again at 1, which makes 3 + 1 = 4 requests in all. "Acme"
        // belonged to the old login and is gone, and the failed profile request doesn't spoil the
        // ok status of the reading.
        QCOMPARE(requestsFor(profilePath_), 4);
        const AccountRuntime runtime = store->runtime(account.id);
        QCOMPARE(runtime.status, AccountStatus(AccountStatus::Kind::ok));
        QCOMPARE(runtime.profileAttempts, 1);
        QCOMPARE(runtime.profile, (AccountProfile{std::nullopt, std::nullopt, "Pro"}));
        QCOMPARE(runtime.profileToken, fingerprintOf("second"));
    }

    void aKnownEmailIsNotAskedForAgain()
    {
        const Account account = startWithOneAccount();
        writeLogin(account.configDir, "token");
        QCoro::waitFor(store->refreshAccount(account, true));
        QCoro::waitFor(store->refreshAccount(account, true));
        QCOMPARE(requestsFor(usagePath), 2);
        // Two refreshes read the usage twice but the profile once: with an address known for this
        // login, there is nothing left to ask.
        QCOMPARE(requestsFor(profilePath_), 1);
        QCOMPARE(store->runtime(account.id).profile->email, QStringLiteral("me@example.com"));
    }

    void aResultForARemovedAccountIsDropped()
    {
        const Account account = makeAccount("Work", profilePath(".claude-work"));
        const Account other = makeAccount("Other", profilePath(".claude-other"));
        startStore({account, other});
        auto refresh = refreshWaitingForTheService(account);
        QCOMPARE(service.requests().size(), 1);
        store->removeAccount(account.id);
        // Removing the account may write the list itself. Deleting the file afterwards shows
        // whether the late answer causes another write.
        QFile::remove(supportFile("accounts.json"));
        // The refresh has to run to its end before the checks, or they would pass simply because
        // the answer hadn't arrived yet.
        QCoro::waitFor(refresh);
        QVERIFY(!store->runtimeTable().contains(account.id));
        QVERIFY(!QFile::exists(supportFile("accounts.json")));
        QVERIFY(!QFile::exists(supportFile("usage-cache.json")));
    }

    void aResultForAnOldFolderIsDropped()
    {
        const Account account = startWithOneAccount();
        auto refresh = refreshWaitingForTheService(account);
        QCOMPARE(service.requests().size(), 1);
        // The id stays the same and only the folder changes, so looking for the id alone wouldn't
        // show that the answer is out of date.
        Account moved = account;
        moved.configDir = profilePath(".claude-moved");
        store->updateAccount(moved);
        QCoro::waitFor(refresh);
        // Only the refresh of the new folder (no login there) is stored.
        QTRY_COMPARE(store->runtime(account.id).status, AccountStatus(AccountStatus::Kind::notSignedIn));
        QVERIFY(!store->runtime(account.id).snapshot);
    }

    void aFullRefreshFetchesEveryAccountAtOnce()
    {
        FixedClock clock;
        const Account first = makeAccount("One", profilePath(".claude-one"));
        const Account second = makeAccount("Two", profilePath(".claude-two"));
        startStore({first, second});
        writeLogin(first.configDir, "one");
        writeLogin(second.configDir, "two");
        // Both requests must arrive while both accounts still wait.
        QList<AccountStatus::Kind> atSecondRequest;
        int usageRequests = 0;
        // The handler notes both statuses when the second request arrives, while the 100 ms delay
        // still holds back the first answer. Had the accounts been fetched one after the other,
        // the first would no longer be loading by then. The added account's token is left out so
        // that its request can't be taken for the second.
        service.setHandler(usagePath, [&](const FakeUsageService::Request &request) {
            if (request.header("Authorization") != "Bearer late" && ++usageRequests == 2)
                atSecondRequest = {store->runtime(first.id).status.kind(), store->runtime(second.id).status.kind()};
            Answer answer = Answer::json(usageDocument);
            answer.delay = std::chrono::milliseconds(100);
            return answer;
        });
        QSignalSpy refreshing(store.get(), &AccountStore::isRefreshingChanged);

        auto refresh = store->refresh(false);
        QVERIFY(store->isRefreshing());

        // A second full refresh meanwhile, even forced, does nothing.
        auto during = store->refresh(true);
        // The ignored call is finished at once, without waiting for the running refresh. The
        // signal count of 2 below, one for the start and one for the end, shows that it left no
        // trace either.
        QVERIFY(during.isReady());

        const Account late = makeAccount("Late", profilePath(".claude-late"));
        writeLogin(late.configDir, "late");
        // The account joins while the full refresh is running and gets a fetch of its own.
        store->addAccount(late);

        QCoro::waitFor(refresh);
        QCOMPARE(atSecondRequest, (QList{AccountStatus::Kind::loading, AccountStatus::Kind::loading}));
        QCOMPARE(store->lastRefresh(), clock.now);
        QVERIFY(!store->isRefreshing());
        QCOMPARE(refreshing.count(), 2);
        QCOMPARE(store->runtime(first.id).status, AccountStatus(AccountStatus::Kind::ok));
        QCOMPARE(store->runtime(second.id).status, AccountStatus(AccountStatus::Kind::ok));
        // Three usage requests: the two of the full refresh and the forced one of the added account.
        QTRY_COMPARE(store->runtime(late.id).status, AccountStatus(AccountStatus::Kind::ok));
        QCOMPARE(requestsFor(usagePath), 3);
    }

    void aFullRefreshOfNoAccounts()
    {
        FixedClock clock;
        startStore({});
        QSignalSpy refreshing(store.get(), &AccountStore::isRefreshingChanged);
        // The launch refresh has already set lastRefresh to the clock's time. Moving on by 5 s
        // makes the new value different from that one.
        clock.advance(5);
        QCoro::waitFor(store->refresh(false));
        QCOMPARE(refreshing.count(), 2);
        QCOMPARE(store->lastRefresh(), clock.now);
        QVERIFY(!store->isRefreshing());
    }

    void refreshIfStale_data()
    {
        QTest::addColumn<double>("since");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("30 s") << 30.0 << false;
        QTest::newRow("59.9 s") << 59.9 << false;
        // The limit is inclusive: 59.9 s is still fresh and 60 s is stale. A last refresh in the
        // future counts as fresh.
        QTest::newRow("60 s") << 60.0 << true;
        QTest::newRow("61 s") << 61.0 << true;
        QTest::newRow("in the future") << -120.0 << false;
    }

    void refreshIfStale()
    {
        QFETCH(double, since);
        QFETCH(bool, refreshes);
        FixedClock clock;
        // No accounts are needed, because a full refresh moves lastRefresh even for an empty list.
        // The launch refresh awaited here also gives lastRefresh the value that is dereferenced
        // next.
        startStore({});
        const Date last = *store->lastRefresh();
        clock.advance(since);
        QCoro::waitFor(store->refreshIfStale());
        // At 60 s the time moves to the advanced clock; at 59.9 s it stays at the launch refresh,
        // which shows that nothing ran.
        QCOMPARE(*store->lastRefresh(), refreshes ? clock.now : last);
    }
};

// The class is declared in a .cpp file, so the generated moc code has to be included below for its
// Q_OBJECT parts to link.
QUOTARING_TEST_MAIN(TestAccountStoreRefresh)
#include "tst_accountstore_refresh.moc"

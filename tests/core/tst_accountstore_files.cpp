/*
 * Checks the two JSON files the store keeps: usage-cache.json, from which the constructor restores
 * runtimes, and accounts.json, a summary of the whole account list. Tests either put a cache in
 * place before they build the store, or launch it, pass results to storeRuntime() and read the
 * files back. An ok or rate-limited reading rewrites both files, a failure just the summary. The
 * writing is done on another thread, which HeldWriter blocks where a test has to look at the state
 * before the files are written.
 */
#include "accountstorehelpers.h"
#include "heldwriter.h"
#include "ownfiles.h"
#include "paths.h"
#include "savestatus.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace std::chrono_literals;

// The usage cache and the accounts summary.
class TestAccountStoreFiles : public QObject
{
    Q_OBJECT

private:
    // Ids the cache tests use, so rows can name them.
    const Account cached = Account{QUuid("{6F1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3}"), "Cached", "C", std::nullopt, std::nullopt};

    static UsageSnapshot snapshotAt(Date fetchedAt, double session = 40, std::optional<Date> resetsAt = std::nullopt)
    {
        return UsageSnapshot{UsageWindow{session, resetsAt}, UsageWindow{70, std::nullopt}, std::nullopt,
                             std::nullopt, fetchedAt};
    }

    static QByteArray member(const QString &key, const QString &body)
    {
        // Both texts go into one arg() call, which fills the places in a single pass: a %1 inside
        // the body would not be replaced again.
        return QStringLiteral("{\"%1\":%2}").arg(key, body).toUtf8();
    }

private slots:
    void init() { resetHome(); }

    void restoresFromTheCache_data()
    {
        QTest::addColumn<QString>("extra");     // keys beside the snapshot
        QTest::addColumn<bool>("rateLimited");  // until retryAfter
        QTest::addColumn<QVariant>("pace");     // expected; invalid: absent
        QTest::addColumn<double>("nextAfter");  // seconds after fetchedAt
        const FixedClock clock;
        // The cache holds dates as plain seconds. The rows print them without decimals, which is
        // exact just because the fixed clock stands on a whole second.
        const double now = clock.now.sinceReference;
        QTest::newRow("plain") << "" << false << QVariant() << 60.0;
        // A stored pace is capped at 180 s, and the next fetch follows the capped value: 180 s
        // after the reading, not 600 s.
        QTest::newRow("pace capped") << R"("pace":600)" << false << QVariant(180.0) << 180.0;
        QTest::newRow("pace kept") << R"("pace":100)" << false << QVariant(100.0) << 100.0;
        // The limit ends in 120 s, so the status is rateLimited and the pace becomes 180 s though
        // none was stored. The next fetch is still set 60 s after the reading.
        QTest::newRow("limit ahead") << QStringLiteral("\"retryAfter\":%1").arg(now + 120, 0, 'f') << true
                                     << QVariant(180.0) << 60.0;
        // A limit that ended a second ago is dropped: the status is ok and no pace comes from it.
        QTest::newRow("limit passed") << QStringLiteral("\"retryAfter\":%1").arg(now - 1, 0, 'f') << false
                                      << QVariant() << 60.0;
        // A stored pace outlives the limit, so the account goes on at 180 s with status ok.
        QTest::newRow("limit passed, paced")
            << QStringLiteral("\"retryAfter\":%1,\"pace\":180").arg(now - 1, 0, 'f') << false << QVariant(180.0)
            << 180.0;
    }

    void restoresFromTheCache()
    {
        QFETCH(QString, extra);
        QFETCH(bool, rateLimited);
        QFETCH(QVariant, pace);
        QFETCH(double, nextAfter);
        const FixedClock clock;
        // An hour old, so the next allowed fetch lies in the past even at the longest pace of 180
        // s.
        const Date fetchedAt = clock.now.addSeconds(-3600);
        // %1 is the date, %2 a comma if there are extra keys, and %3 those keys. A fixed comma
        // would leave the plain row with a trailing one, and the file would not parse.
        const QString body = QStringLiteral(R"({"snapshot":{"fiveHour":{"utilization":40},"fetchedAt":%1},)"
                                            R"("profile":{"email":"a@b.c","plan":"Max 5x"},"profileToken":"abc",)"
                                            R"("labelEmail":"l@b.c"%2%3})")
                                 .arg(fetchedAt.sinceReference, 0, 'f')
                                 .arg(extra.isEmpty() ? "" : ",", extra);
        writeFile(supportFile("usage-cache.json"), member(uuidText(cached.id), body));
        storeAccountList({cached});

        AccountStore store;
        // Read before the event loop turns: the constructor restores the cache, and the launch
        // refresh has not yet changed the status.
        const AccountRuntime runtime = store.runtime(cached.id);
        QCOMPARE(runtime.snapshot->fetchedAt, fetchedAt);
        QCOMPARE(runtime.snapshot->fiveHour, (UsageWindow{40, std::nullopt}));
        QCOMPARE(runtime.profile, (AccountProfile{"a@b.c", std::nullopt, "Max 5x"}));
        QCOMPARE(runtime.profileToken, QStringLiteral("abc"));
        QCOMPARE(runtime.labelEmail, QStringLiteral("l@b.c"));
        // The count of attempts has no key in the cache, so it starts from 0 after a restart.
        QCOMPARE(runtime.profileAttempts, 0);
        QCOMPARE(runtime.status.kind(), rateLimited ? AccountStatus::Kind::rateLimited : AccountStatus::Kind::ok);
        if (rateLimited)
            QCOMPARE(runtime.status.until(), clock.now.addSeconds(120));
        QCOMPARE(runtime.pace.has_value(), pace.isValid());
        if (pace.isValid())
            QCOMPARE(*runtime.pace, pace.toDouble());
        QCOMPARE(runtime.nextAllowedFetch, fetchedAt.addSeconds(nextAfter));
    }

    void restoresNothingFromABrokenCache_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QString good = uuidText(cached.id);
        // A date alone makes a valid snapshot. Some rows put this good member beside a faulty one,
        // and the table must still be empty: one bad member discards the whole file, even if its
        // key belongs to no account.
        const QString snapshot = R"({"snapshot":{"fetchedAt":1}})";
        QTest::newRow("not json") << QByteArray("{\"");
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("pace as text") << QStringLiteral(R"({"%1":%2,"other":{"pace":"180"}})").arg(good, snapshot).toUtf8();
        QTest::newRow("bad window") << member(good, R"({"snapshot":{"fetchedAt":1,"fiveHour":{"utilization":"4"}}})");
        QTest::newRow("snapshot without date") << member(good, R"({"snapshot":{}})");
        QTest::newRow("member not an object") << QStringLiteral(R"({"%1":%2,"other":[]})").arg(good, snapshot).toUtf8();
    }

    void restoresNothingFromABrokenCache()
    {
        QFETCH(QByteArray, file);
        writeFile(supportFile("usage-cache.json"), file);
        storeAccountList({cached});
        AccountStore store;
        QVERIFY(store.runtimeTable().isEmpty());
    }

    void skipsMembersThatFitNoAccount()
    {
        const Account other = makeAccount("Other");
        const Account lowerCased = makeAccount("Lower");
        // Three members, each left out for its own reason: the first has a pace but no snapshot,
        // the second spells its account's id in lower case though the key has to match exactly,
        // and the third has an id that no account has.
        writeFile(supportFile("usage-cache.json"),
                  QStringLiteral(R"({"%1":{"pace":180},"%2":{"snapshot":{"fetchedAt":1}},"%3":{"snapshot":{"fetchedAt":1}}})")
                      .arg(uuidText(cached.id), uuidText(lowerCased.id).toLower(), uuidText(QUuid::createUuid()))
                      .toUtf8());
        storeAccountList({cached, other, lowerCased});
        AccountStore store;
        QVERIFY(store.runtimeTable().isEmpty());
    }

    void storedResultsRewriteTheFiles()
    {
        FixedClock clock;
        const Account paced = makeAccount("Paced", profilePath(".claude-paced"));
        const Account fresh = makeAccount("Fresh", profilePath(".claude-fresh"));
        storeAccountList({cached, paced, fresh});
        AccountStore store;
        QVERIFY(waitForLaunch(store));

        AccountRuntime ok;
        ok.snapshot = snapshotAt(clock.now);
        ok.profile = AccountProfile{"a@b.c", "Org", "Pro"};
        ok.profileToken = "0123456789ab";
        ok.labelEmail = "l@b.c";
        ok.status = AccountStatus::Kind::ok;
        // Neither the next fetch nor the attempts are written: the four keys checked below are
        // what an ok result without a pace leaves in the cache.
        ok.nextAllowedFetch = clock.now.addSeconds(60);
        ok.profileAttempts = 2;
        store.storeRuntime(ok, cached.id);

        // Starts from the ok result, so the entry has a reading to cache. The end of the limit is
        // stored as retryAfter.
        AccountRuntime limited = ok;
        limited.status = AccountStatus::rateLimited(clock.now.addSeconds(300));
        limited.pace = 180;
        store.storeRuntime(limited, paced.id);

        const QJsonObject cache = readJsonObject(supportFile("usage-cache.json"));
        // "Fresh" has no login and so no reading, which leaves two of the three accounts in the
        // cache.
        QCOMPARE(cache.keys().size(), 2);
        const QJsonObject first = cache.value(uuidText(cached.id)).toObject();
        QStringList firstKeys = first.keys();
        firstKeys.sort();
        QCOMPARE(firstKeys, (QStringList{"labelEmail", "profile", "profileToken", "snapshot"}));
        QCOMPARE(first.value("snapshot").toObject().value("fetchedAt").toDouble(), clock.now.sinceReference);
        const QJsonObject second = cache.value(uuidText(paced.id)).toObject();
        QCOMPARE(second.value("retryAfter").toDouble(), clock.now.addSeconds(300).sinceReference);
        QCOMPARE(second.value("pace").toDouble(), 180.0);
        // The cache is written as one compact line, unlike the summary, which is indented.
        QVERIFY(!readFile(supportFile("usage-cache.json")).contains('\n'));

        // A failure rewrites the summary only.
        const QByteArray cacheBefore = readFile(supportFile("usage-cache.json"));
        AccountRuntime unauthorized = ok;
        unauthorized.status = AccountStatus::Kind::unauthorized;
        // Moves the clock from 08:00:00 to 08:01:30, so updatedAt shows that this result did
        // rewrite the summary.
        clock.advance(90);
        store.storeRuntime(unauthorized, cached.id);
        QCOMPARE(readFile(supportFile("usage-cache.json")), cacheBefore);
        const QJsonObject summary = readJsonObject(supportFile("accounts.json"));
        QCOMPARE(summary.value("updatedAt").toString(), QStringLiteral("2025-03-01T08:01:30Z"));
        const QJsonObject entry = summary.value("accounts").toArray().at(0).toObject();
        // The failed result still carries the profile and the last reading, so the summary goes on
        // showing them.
        QCOMPARE(entry.value("email").toString(), QStringLiteral("a@b.c"));
        QCOMPARE(entry.value("plan").toString(), QStringLiteral("Pro"));
        QCOMPARE(entry.value("session").toDouble(), 40.0);

        // A removed account leaves the cache at its next write.
        store.removeAccount(paced.id);
        store.storeRuntime(ok, cached.id);
        QCOMPARE(readJsonObject(supportFile("usage-cache.json")).keys(), QStringList{uuidText(cached.id)});
    }

    void aBurstOfResultsLeavesTheLatestStateOffTheMainThread()
    {
        FixedClock clock;
        QList<Account> accounts;
        for (int i = 0; i < 20; ++i)
            accounts.append(makeAccount(QStringLiteral("Account %1").arg(i), profilePath(QStringLiteral(".claude-%1").arg(i))));
        storeAccountList(accounts);
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        const QString summaryPath = supportFile("accounts.json");
        const QString cachePath = supportFile("usage-cache.json");
        // The launch has written a summary; it must be gone before the check below can tell that
        // no new one was written.
        QVERIFY(QFile::remove(summaryPath));

        {
            // Keeps the writer's thread busy until this block ends. Meanwhile 5 rounds for 20
            // accounts store 100 results, whose writes have to wait.
            HeldWriter held(testHome().dataHome() + "/held.json");
            // Storing has to begin after the writer is really held, or an early write could slip
            // through.
            QVERIFY(held.started());
            for (int round = 1; round <= 5; ++round) {
                clock.advance(60);
                for (const Account &account : accounts) {
                    AccountRuntime result;
                    // The session value tells the rounds apart: 10 in the first, 50 in the fifth.
                    // Reading 50 for an account shows that its latest result was written.
                    result.snapshot = snapshotAt(clock.now, 10 * round);
                    result.status = AccountStatus::Kind::ok;
                    store.storeRuntime(result, account.id);
                }
            }
            // The store has handed its files over and left them to the writer.
            QVERIFY(!QFile::exists(summaryPath));
            QVERIFY(!QFile::exists(cachePath));
        }

        const QJsonObject cache = readJsonObject(supportFile("usage-cache.json"));
        const QJsonArray summaries = readJsonObject(supportFile("accounts.json")).value("accounts").toArray();
        QCOMPARE(cache.size(), accounts.size());
        QCOMPARE(summaries.size(), accounts.size());
        for (int i = 0; i < accounts.size(); ++i) {
            const QJsonObject snapshot = cache.value(uuidText(accounts[i].id)).toObject().value("snapshot").toObject();
            QCOMPARE(snapshot.value("fiveHour").toObject().value("utilization").toDouble(), 50.0);
            QCOMPARE(snapshot.value("fetchedAt").toDouble(), clock.now.sinceReference);
            // Entries in the summary keep the order of the account list; the cache is keyed by id
            // and has no order to check.
            QCOMPARE(summaries[i].toObject().value("id").toString(), uuidText(accounts[i].id));
            QCOMPARE(summaries[i].toObject().value("session").toDouble(), 50.0);
        }
        // Five steps of 60 s from 08:00:00 give 08:05:00, the time of the last round.
        QCOMPARE(readJsonObject(supportFile("accounts.json")).value("updatedAt").toString(),
                 QStringLiteral("2025-03-01T08:05:00Z"));
    }

    void anAnswerCopiesNoOtherEntry()
    {
        const Account other = makeAccount("Other", profilePath(".claude-other"));
        storeAccountList({cached, other});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        AccountRuntime result;
        result.snapshot = snapshotAt(Clock::now());
        result.status = AccountStatus::Kind::ok;
        store.storeRuntime(result, other.id);
        // Keeps the address of an entry, not its value. Qt's containers share their data until one
        // copy is changed, so a waiting write that held a copy of the table would make the next
        // storeRuntime() copy the entries, and this address would change. The cached account has
        // had its entry since the launch, so storing it again inserts nothing.
        const AccountRuntime *otherEntry = &*store.runtimeTable().constFind(other.id);

        // Writes waiting for the writer's thread hold nothing of the table, so
        // storing an answer changes one entry in place, whatever the number of accounts.
        HeldWriter held(testHome().dataHome() + "/held.json");
        QVERIFY(held.started());
        for (int i = 0; i < 3; ++i)
            store.storeRuntime(result, cached.id);
        QCOMPARE(&*store.runtimeTable().constFind(other.id), otherEntry);
        held.release();
        QCOMPARE(readJsonObject(supportFile("usage-cache.json")).size(), 2);
    }

    void theDataFolderIsMadeAgainWhenItWent()
    {
        storeAccountList({cached});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        // Removed after the launch, so making the folder once at start-up is not enough: the write
        // itself has to make it again.
        QVERIFY(QDir(supportFile("")).removeRecursively());
        AccountRuntime result;
        result.snapshot = snapshotAt(Clock::now());
        result.status = AccountStatus::Kind::ok;
        store.storeRuntime(result, cached.id);
        QVERIFY(readJsonObject(supportFile("usage-cache.json")).contains(uuidText(cached.id)));
        // permissions() also reports what the current user may do, in the User bits. Masking them
        // out leaves the owner, group and other bits, which are compared with folderMode.
        const QFile::Permissions userBits(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(QFileInfo(supportFile("")).permissions() & ~userBits, OwnFiles::folderMode);
    }

    void someResultsAreNotWritten_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<AccountStatus>("status");
        // Loading is a passing state: it goes into the table for the views but to neither file.
        QTest::newRow("loading") << true << AccountStatus(AccountStatus::Kind::loading);
        // A fetch can end after its account was removed; its result must not bring the account
        // back into the table or the files.
        QTest::newRow("an account that is gone") << false << AccountStatus(AccountStatus::Kind::ok);
    }

    void someResultsAreNotWritten()
    {
        QFETCH(bool, known);
        QFETCH(AccountStatus, status);
        storeAccountList({cached});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        // Clears what the launch wrote, so a summary found later could come just from
        // storeRuntime().
        QFile::remove(supportFile("accounts.json"));
        AccountRuntime result;
        result.snapshot = snapshotAt(Clock::now());
        result.status = status;
        const QUuid id = known ? cached.id : QUuid::createUuid();
        store.storeRuntime(result, id);
        QCOMPARE(store.runtimeTable().contains(id), known);
        QVERIFY(!QFile::exists(supportFile("accounts.json")));
        QVERIFY(!QFile::exists(supportFile("usage-cache.json")));
    }

    void theSummaryListsEveryAccount()
    {
        const FixedClock clock;
        const Account withReading = makeAccount("Reading", profilePath(".claude-reading"));
        const Account withoutReading = makeAccount("Nothing", profilePath(".claude-nothing"));
        const Account untouched = makeAccount("Untouched", profilePath(".claude-untouched"));
        // Four cases in list order: a default login without a reading, an account with one, one
        // whose result failed, and one that is given no result at all.
        storeAccountList({cached, withReading, withoutReading, untouched});
        AccountStore store;
        QVERIFY(waitForLaunch(store));

        AccountRuntime reading;
        // The 5-hour window has reset; the summary still shows its stored value.
        reading.snapshot = snapshotAt(clock.now.addSeconds(-7200), 95.5, clock.now.addSeconds(-60));
        reading.status = AccountStatus::Kind::ok;
        store.storeRuntime(reading, withReading.id);
        AccountRuntime failed;
        failed.status = AccountStatus::failed("x");
        store.storeRuntime(failed, withoutReading.id);

        const QJsonObject summary = readJsonObject(supportFile("accounts.json"));
        QCOMPARE(summary.value("version").toInt(), 1);
        QCOMPARE(summary.value("updatedAt").toString(), QStringLiteral("2025-03-01T08:00:00Z"));
        const QJsonArray accounts = summary.value("accounts").toArray();
        QCOMPARE(accounts.size(), 4);
        // An entry has these nine keys even when there is nothing to tell: a missing value is
        // written as null and the key is not left out, so a reader can count on the keys.
        const QStringList keys{"id", "name", "badge", "configDir", "email", "plan", "session", "weekly", "fetchedAt"};
        for (const QJsonValue &value : accounts) {
            QStringList present = value.toObject().keys();
            present.sort();
            QStringList expected = keys;
            expected.sort();
            QCOMPARE(present, expected);
        }
        const QJsonObject first = accounts[0].toObject();
        QCOMPARE(first.value("id").toString(), uuidText(cached.id));
        // Null stands for the default login, which has no folder of its own.
        QVERIFY(first.value("configDir").isNull());
        const QJsonObject second = accounts[1].toObject();
        QCOMPARE(second.value("name").toString(), QStringLiteral("Reading"));
        QCOMPARE(second.value("configDir").toString(), profilePath(".claude-reading"));
        QCOMPARE(second.value("session").toDouble(), 95.5);
        QCOMPARE(second.value("weekly").toDouble(), 70.0);
        QCOMPARE(second.value("fetchedAt").toString(), QStringLiteral("2025-03-01T06:00:00Z"));
        QVERIFY(second.value("email").isNull());
        // A failed result and no result look the same here: the summary carries readings and
        // profile data, but no status or error text.
        for (const char *key : {"email", "plan", "session", "weekly", "fetchedAt"}) {
            QVERIFY(accounts[2].toObject().value(key).isNull());
            QVERIFY(accounts[3].toObject().value(key).isNull());
        }
        // Line breaks and a four-space indent keep the summary readable for people, in contrast to
        // the cache.
        QVERIFY(readFile(supportFile("accounts.json")).contains("\n    \"accounts\""));
    }

    // Until a write of each file succeeds, the dock's line names one and the
    // reason, and says that more files have problems too; then it goes.
    void aFileThatCannotBeWrittenIsToldAndWrittenOnceItCanBe()
    {
        storeAccountList({cached});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        // SaveStatus is shared by the process, so the short interval would stay for later tests;
        // the last line of this one sets 15 s again.
        SaveStatus::shared().setRetryInterval(50ms);
        const QString cache = supportFile("usage-cache.json");
        const QString summary = supportFile("accounts.json");
        // Folders in the files' places: neither can be replaced.
        for (const QString &file : {cache, summary}) {
            QFile::remove(file);
            QVERIFY(QDir().mkpath(file + "/in the way"));
        }

        AccountRuntime result;
        result.snapshot = snapshotAt(Clock::now());
        result.status = AccountStatus::Kind::ok;
        // One ok result is enough to make both files due for writing, so both of them fail.
        store.storeRuntime(result, cached.id);
        // The first group is the file, the second the reason. Either file may be the one named, so
        // the pattern leaves it open and the check after it accepts both.
        const QRegularExpression told(R"(^Couldn't save (.+): (.+)\. Quotaring keeps trying\. One more file has a problem too\.$)");
        // Waits, because the writer fails on its own thread and the line appears some time after
        // storeRuntime() has returned.
        QTRY_VERIFY2(told.match(SaveStatus::shared().problem()).hasMatch(), qPrintable(SaveStatus::shared().problem()));
        const QRegularExpressionMatch match = told.match(SaveStatus::shared().problem());
        QVERIFY(QStringList({homeAbbreviated(cache), homeAbbreviated(summary)}).contains(match.captured(1)));

        // Written again without another change once the way is free.
        for (const QString &file : {cache, summary})
            QVERIFY(QDir(file).removeRecursively());
        // Allows 20 s instead of Qt Test's usual five, as the line goes when the retries for both
        // files have succeeded.
        QTRY_COMPARE_WITH_TIMEOUT(SaveStatus::shared().problem(), QString(), 20000);
        // Lets a write that is still under way finish before the files are read.
        FileWriter::waitForWrites();
        QVERIFY(readJsonObject(cache).contains(uuidText(cached.id)));
        QCOMPARE(readJsonObject(summary).value("accounts").toArray().size(), 1);
        SaveStatus::shared().setRetryInterval(15s);
    }

    void theSummaryOfNoAccounts()
    {
        storeAccountList({});
        // No wait for the launch: adding and removing write the summary themselves.
        AccountStore store;
        const Account account = makeAccount("Gone");
        store.addAccount(account);
        store.removeAccount(account.id);
        const QJsonObject summary = readJsonObject(supportFile("accounts.json"));
        QCOMPARE(summary.value("version").toInt(), 1);
        // This test runs on the real clock, so it can check the UTC mark but not the time.
        QVERIFY(summary.value("updatedAt").toString().endsWith('Z'));
        // With no accounts left the key stays and holds an empty array, not null. The type is
        // checked first because toArray() gives an empty array for a missing key too.
        QVERIFY(summary.value("accounts").isArray());
        QVERIFY(summary.value("accounts").toArray().isEmpty());
    }
};

QUOTARING_TEST_MAIN(TestAccountStoreFiles)
#include "tst_accountstore_files.moc"

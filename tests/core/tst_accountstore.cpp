/*
 * Drives a whole AccountStore against a fake usage service and a reset home, and checks what it
 * reads at start-up, what it saves and what makes it refresh. Tests lay down logins and settings
 * first and then build the store, because the constructor reads the stored list at once. Discovery
 * and the first refresh belong to a later launch step, which waitForLaunch() waits for. Saved
 * state is read back through a new Settings object or from accounts.json, so a value held just in
 * memory would not pass. The service and SaveStatus outlive a single test, so what one test leaves
 * in them can reach the next.
 */
#include "accountstorehelpers.h"
#include "paths.h"
#include "savestatus.h"
#include "systemwake.h"

#include <QSignalSpy>
#include <QTimer>

// Start-up, display settings, the account list and the automatic triggers.
class TestAccountStore : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase() and kept for the whole run: its answers outlive a test, its
    // request log does not.
    FakeUsageService service;

private slots:
    void initTestCase()
    {
        // Qt Test runs no test function once initTestCase() has failed, so a service that does not
        // start ends the run here.
        QVERIFY(startUsageService(service));
        // One window is enough for a reading: the first-launch test expects status ok from this
        // answer.
        service.setAnswer("/api/oauth/usage", FakeUsageService::Answer::json(R"({"five_hour":{"utilization":5}})"));
        service.setAnswer("/api/oauth/profile", FakeUsageService::Answer::json(R"({"account":{"email":"a@b.c"}})"));
    }

    void init()
    {
        // A login or a seeded.v1 flag left by an earlier test would change what the next launch
        // discovers.
        resetHome();
        service.clearRequests();
    }

    void theFirstLaunchAdoptsDiscoveredAccounts()
    {
        // No folder means the default login, which discovery lists first and names "Claude
        // (default)".
        writeLogin(std::nullopt, "default-token");
        writeLogin(profilePath(".claude-work"), "work-token");
        AccountStore store;
        // The constructor does not look for logins itself; accounts found on disk appear with the
        // launch step.
        QVERIFY(store.accounts().isEmpty());
        QVERIFY(waitForLaunch(store));

        QCOMPARE(Settings().boolValue("seeded.v1"), true);
        const QList<Account> accounts = store.accounts();
        QCOMPARE(accounts.size(), 2);
        QCOMPARE(accounts[0].name, QStringLiteral("Claude (default)"));
        QCOMPARE(accounts[1].configDir, profilePath(".claude-work"));
        QCOMPARE(StoredJson::decodeAccounts(*Settings().dataValue("accounts.v1")), accounts);
        QCOMPARE(readJsonObject(supportFile("accounts.json")).value("accounts").toArray().size(), 2);
        // Then the launch refresh, not forced, fetched both.
        for (const Account &account : accounts)
            QCOMPARE(store.runtime(account.id).status, AccountStatus(AccountStatus::Kind::ok));
        const QList<FakeUsageService::Request> requests = service.requests();
        // Counts by path, since the log can hold profile requests as well. Two accounts with one
        // fetch each give 2; a second round for both would give 4.
        QCOMPARE(std::count_if(requests.cbegin(), requests.cend(),
                               [](const auto &r) { return r.path() == "/api/oauth/usage"; }),
                 2);
    }

    void discoveryLeavesAStoredListAlone_data()
    {
        // True stores a list that decodes to one account, false a list whose id is no UUID, so the
        // store starts empty.
        QTest::addColumn<bool>("readable");
        QTest::newRow("a list") << true;
        QTest::newRow("a list that cannot be read") << false;
    }

    void discoveryLeavesAStoredListAlone()
    {
        QFETCH(bool, readable);
        const Account account = makeAccount("Mine", profilePath(".claude-mine"));
        // Spaced out, so that saving it again would show.
        const QByteArray stored = "[ " + (readable ? StoredJson::encodeAccounts({account}).mid(1)
                                                   : QByteArray(R"({"id":"not a uuid","name":"Mine"}])"));
        // seeded.v1 is left unset, so it is the mere presence of accounts.v1 that has to hold
        // discovery back. The .claude-work login is there to be found if that fails.
        Settings settings;
        settings.setData("accounts.v1", stored);
        settings.sync();
        writeLogin(profilePath(".claude-work"), "work-token");

        AccountStore store;
        QVERIFY(waitForLaunch(store));
        QCOMPARE(Settings().boolValue("seeded.v1"), true);
        const QList<Account> kept = readable ? QList<Account>{account} : QList<Account>{};
        QCOMPARE(store.accounts(), kept);
        QCOMPARE(Settings().dataValue("accounts.v1"), stored);

        // Until the user changes the accounts.
        const Account added = makeAccount("New");
        // A change by the user does replace the stored bytes. The new list is what the store held
        // plus the addition, so in the unreadable row it is the new account alone.
        store.addAccount(added);
        QCOMPARE(StoredJson::decodeAccounts(*Settings().dataValue("accounts.v1")), kept + QList<Account>{added});
    }

    // Settings that are there but cannot be read are no first run: nothing is
    // found anew and written over them, and the dock's line says why.
    void anUnreadableSettingsFileIsNoFreshStart()
    {
        writeLogin(profilePath(".claude-work"), "work-token");
        const QString file = Settings().fileName();
        // A folder with something in it stands where the settings file belongs: the path exists
        // but cannot be read as a file.
        QVERIFY(QDir().mkpath(file + "/not a file"));
        {
            AccountStore store;
            QVERIFY(waitForLaunch(store));
            QVERIFY(store.accounts().isEmpty());
            // A changed setting must not be written over the unreadable path either; the inner
            // folder is still looked for after the store has gone.
            store.setMenuStyle(MenuStyle::compact);
        }
        QVERIFY(QFileInfo(file + "/not a file").isDir());
        QVERIFY2(SaveStatus::shared().problem().startsWith("Couldn't read " + homeAbbreviated(file) + ": "),
                 qPrintable(SaveStatus::shared().problem()));
        QVERIFY(SaveStatus::shared().problem().endsWith(". It is left untouched."));

        // The status is shared by the process, so the way is cleared and the test waits for the
        // problem line to go. Otherwise the next test would start with this one's problem.
        QVERIFY(QDir(file).removeRecursively());
        Settings().sync();
        QTRY_COMPARE(SaveStatus::shared().problem(), QString());
    }

    void anUnreadableListIsCopiedBesideTheSettingsBeforeItIsReplaced()
    {
        const QByteArray stored = R"([{"id":"not a uuid","name":"Mine","badge":"M"}])";
        Settings settings;
        settings.setData("accounts.v1", stored);
        // With seeded.v1 set, discovery adds nothing, and the store stays empty until
        // addAccount().
        settings.setBool("seeded.v1", true);
        settings.sync();

        // Declared outside the block, so the second store's path can be compared with the first
        // one's.
        std::optional<QString> copy;
        {
            AccountStore store;
            QVERIFY(waitForLaunch(store));
            copy = store.unreadableListCopy();
            QVERIFY(copy);
            QCOMPARE(QFileInfo(*copy).absolutePath(), QFileInfo(settings.fileName()).absolutePath());
            QVERIFY(QFileInfo(*copy).fileName().startsWith("accounts.v1.unreadable-"));
            QCOMPARE(readFile(*copy), stored);

            const Account added = makeAccount("Work");
            store.addAccount(added);
            QCOMPARE(StoredJson::decodeAccounts(*Settings().dataValue("accounts.v1")), QList<Account>{added});
            // addAccount() has just replaced the stored list, so this copy now holds the
            // unreadable bytes in place of the settings. It must survive the save unchanged.
            QCOMPARE(readFile(*copy), stored);
        }

        // The same list at a later launch keeps its one copy.
        Settings().setData("accounts.v1", stored);
        AccountStore store;
        // Read with no wait for the launch: the constructor has already matched the stored bytes
        // to the copy made before.
        QCOMPARE(store.unreadableListCopy(), copy);
        const QDir folder = QFileInfo(settings.fileName()).dir();
        int copies = 0;
        // Counts by content and not by name, so a second copy of the same bytes under another
        // suffix would give 2.
        for (const QString &name : folder.entryList({"accounts.v1.unreadable-*"}, QDir::Files))
            copies += readFile(folder.filePath(name)) == stored;
        QCOMPARE(copies, 1);
    }

    void anUnreadableSettingsFileIsKeptBesideAFreshOne()
    {
        const Account account = makeAccount("Mine", profilePath(".claude-mine"));
        storeAccountList({account});
        Settings settings;
        settings.setString("menuStyle", "compact");
        settings.sync();
        // A hand edit that left one trailing comma.
        QByteArray edited = readFile(settings.fileName());
        // The last closing brace ends the outermost object. A comma in front of it follows the
        // last member, which JSON does not allow, so the file as a whole no longer parses.
        edited.insert(edited.lastIndexOf('}'), ',');
        writeFile(settings.fileName(), edited);
        writeLogin(profilePath(".claude-work"), "work-token");

        // A new launch, which holds no settings yet.
        Settings::forgetHeldValues();
        // A file that can be read but not parsed is treated differently from a folder in its
        // place: it is set aside and a fresh one begun. The seeded.v1 flag and the list are gone
        // with it, so discovery runs again and finds .claude-work.
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        // The defaults, and the first launch's discovery.
        QCOMPARE(store.menuStyle(), MenuStyle::ringsAndPercent);
        QCOMPARE(store.accounts().size(), 1);
        QCOMPARE(store.accounts()[0].configDir, profilePath(".claude-work"));

        const QDir folder = QFileInfo(settings.fileName()).dir();
        const QStringList kept = folder.entryList({"Quotaring.conf.unreadable-*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readFile(folder.filePath(kept[0])), edited);
        // With the comma taken out again, the copy gives the user's list back.
        edited.remove(edited.lastIndexOf(','), 1);
        // The inserted comma was the last one in the text, so taking out the last comma restores
        // the bytes from before the edit.
        writeFile(settings.fileName(), edited);
        // forgetHeldValues() is not called this time: a new Settings has to notice by itself that
        // the file has changed on disk.
        QCOMPARE(StoredJson::decodeAccounts(Settings().dataValue("accounts.v1").value_or("")), QList<Account>{account});
        QCOMPARE(Settings().stringValue("menuStyle"), QStringLiteral("compact"));
    }

    // A launch that finds no login still sets seeded.v1 but writes no accounts.v1. The flag alone
    // must then keep the second launch from taking the login that appeared in between.
    void discoveryRunsOnce()
    {
        {
            AccountStore store;
            QVERIFY(waitForLaunch(store));
            QCOMPARE(Settings().boolValue("seeded.v1"), true);
            QVERIFY(store.accounts().isEmpty());
            QVERIFY(!Settings().contains("accounts.v1"));
        }
        writeLogin(std::nullopt, "default-token");
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        QVERIFY(store.accounts().isEmpty());
    }

    void startsWithTheStoredListAndDefaults()
    {
        const QList<Account> accounts{makeAccount("Work", profilePath(".claude-work")), makeAccount("Home")};
        storeAccountList(accounts);
        Settings settings;
        settings.setString("menuMetric", "weekly");
        settings.setInt("refreshMinutes", 5);
        settings.sync();

        AccountStore store;
        QCOMPARE(store.accounts(), accounts);
        // The file says weekly and 5, yet the store starts with session and 1: unlike menuStyle,
        // these two are not taken from the settings at start-up.
        QCOMPARE(store.menuMetric(), MenuMetric::session);
        QCOMPARE(store.refreshMinutes(), 1);
        QVERIFY(!store.isRefreshing());
        QVERIFY(!store.lastRefresh());
        QVERIFY(store.runtimeTable().isEmpty());
        // Asking for an account without an entry gives a default runtime, so callers need not look
        // in the table first.
        QCOMPARE(store.runtime(accounts[0].id), AccountRuntime{});
        // The launch task waits for a later turn of the loop.
        QVERIFY(!QFile::exists(supportFile("accounts.json")));
    }

    void menuStyleComesFromItsStoredName_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<MenuStyle>("expected");
        QTest::newRow("compact") << QVariant("compact") << MenuStyle::compact;
        QTest::newRow("text") << QVariant("text") << MenuStyle::text;
        // Stored names are matched with their case; "Compact" is no known name and falls back to
        // ringsAndPercent.
        QTest::newRow("a title") << QVariant("Compact") << MenuStyle::ringsAndPercent;
        QTest::newRow("another kind") << QVariant(true) << MenuStyle::ringsAndPercent;
        // An invalid QVariant stands for a key that is not there: the test body then writes
        // nothing.
        QTest::newRow("missing") << QVariant() << MenuStyle::ringsAndPercent;
    }

    void menuStyleComesFromItsStoredName()
    {
        QFETCH(QVariant, stored);
        QFETCH(MenuStyle, expected);
        Settings settings;
        if (stored.isValid())
            settings.setRawValue("menuStyle", stored);
        settings.sync();
        AccountStore store;
        QCOMPARE(store.menuStyle(), expected);
    }

    void aBrokenStoredListStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("not json") << QByteArray("[{");
        QTest::newRow("an object") << QByteArray(R"({"id":"x"})");
        // The first account is complete, the second has neither id nor badge. One bad entry makes
        // the whole list unreadable; the store does not keep the good one.
        QTest::newRow("one bad account")
            << QByteArray(R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","name":"n","badge":"b"},{"name":"m"}])");
    }

    void aBrokenStoredListStartsEmpty()
    {
        QFETCH(QByteArray, stored);
        Settings settings;
        settings.setData("accounts.v1", stored);
        settings.setBool("seeded.v1", true);
        settings.sync();
        AccountStore store;
        QVERIFY(store.accounts().isEmpty());
        QVERIFY(waitForLaunch(store));
        // Starting empty must not save an empty list: the launch leaves the stored bytes as they
        // were.
        QCOMPARE(Settings().dataValue("accounts.v1"), stored);
    }

    void everyAssignmentIsAnnouncedAndWritten()
    {
        AccountStore store;
        QSignalSpy changed(&store, &AccountStore::changed);
        QSignalSpy styleChanged(&store, &AccountStore::menuStyleChanged);
        QSignalSpy metricChanged(&store, &AccountStore::menuMetricChanged);
        QSignalSpy minutesChanged(&store, &AccountStore::refreshMinutesChanged);

        // ringsAndPercent is already the value here, as init() left no settings. Setting it again
        // is still announced and written, so a setter must not return early on an equal value.
        store.setMenuStyle(MenuStyle::ringsAndPercent);
        QCOMPARE(styleChanged.count(), 1);
        QCOMPARE(Settings().stringValue("menuStyle"), QStringLiteral("ringsAndPercent"));
        store.setMenuStyle(MenuStyle::text);
        QCOMPARE(styleChanged.count(), 2);
        QCOMPARE(Settings().stringValue("menuStyle"), QStringLiteral("text"));

        store.setMenuMetric(MenuMetric::session);
        QCOMPARE(metricChanged.count(), 1);
        QCOMPARE(Settings().stringValue("menuMetric"), QStringLiteral("session"));

        store.setRefreshMinutes(1);
        QCOMPARE(minutesChanged.count(), 1);
        QCOMPARE(Settings().intValue("refreshMinutes"), 1);
        // Two style calls, one metric call and one minutes call make 4: the general signal comes
        // once per assignment, beside the specific one.
        QCOMPARE(changed.count(), 4);
    }

    void observersReadTheNewValue()
    {
        AccountStore store;
        std::optional<MenuStyle> seen;
        // Queued, the lambda runs on a later turn of the loop and asks the store itself, which
        // must hold the new value by then.
        connect(&store, &AccountStore::changed, &store, [&] { seen = store.menuStyle(); }, Qt::QueuedConnection);
        store.setMenuStyle(MenuStyle::rings);
        QTRY_COMPARE(seen, MenuStyle::rings);
    }

    void theTimerFollowsRefreshMinutes()
    {
        AccountStore store;
        // Watches the first timer object. A new interval replaces the timer instead of changing
        // it, so a pointer from refreshTimer() must not be kept across setRefreshMinutes().
        QSignalSpy replaced(store.refreshTimer(), &QObject::destroyed);
        QVERIFY(store.refreshTimer()->isActive());
        QCOMPARE(store.refreshTimer()->interval(), 60000);
        // The tolerance is a tenth of the interval: 60 s gives 6 s, 120 s gives 12 s. Ten minutes
        // would give 60 s and is held at the cap of 30 s.
        QCOMPARE(store.refreshTimerTolerance(), std::chrono::seconds(6));

        store.setRefreshMinutes(1);
        // Setting the same number of minutes leaves the running timer in place.
        QCOMPARE(replaced.count(), 0);

        store.setRefreshMinutes(2);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(store.refreshTimer()->interval(), 120000);
        QCOMPARE(store.refreshTimerTolerance(), std::chrono::seconds(12));
        QVERIFY(store.refreshTimer()->isActive());

        store.setRefreshMinutes(10);
        QCOMPARE(store.refreshTimer()->interval(), 600000);
        QCOMPARE(store.refreshTimerTolerance(), std::chrono::seconds(30));
        // Five percent of 600 s is exactly 30 s, so a coarse timer just keeps within the
        // tolerance. At 1200 s it would be 60 s, hence the precise timer below.
        QCOMPARE(store.refreshTimer()->timerType(), Qt::CoarseTimer);

        // Qt's coarse lateness (5 %) would pass the 30 s cap.
        store.setRefreshMinutes(20);
        QCOMPARE(store.refreshTimerTolerance(), std::chrono::seconds(30));
        QCOMPARE(store.refreshTimer()->timerType(), Qt::PreciseTimer);
    }

    void theTimerRefreshes()
    {
        storeAccountList({});
        // The first duration drives the timer, the second is the wait after a wake. With 30 ms the
        // timer fires soon, and the empty stored list leaves nothing to fetch.
        AccountStore store(AccountStore::Timing{std::chrono::milliseconds(30), std::chrono::seconds(5)});
        QVERIFY(waitForLaunch(store));
        // Made after the launch, so the refresh that belongs to it is not counted.
        QSignalSpy ended(&store, &AccountStore::lastRefreshChanged);
        // Two ends and not one, to show that the timer repeats.
        QTRY_VERIFY(ended.count() >= 2);
    }

    void aWakeRefreshesAfterTheDelay()
    {
        storeAccountList({});
        // An hour between timer refreshes keeps the timer out of this test, so the one refresh
        // counted comes from the wake.
        AccountStore store(AccountStore::Timing{std::chrono::hours(1), std::chrono::milliseconds(300)});
        QVERIFY(waitForLaunch(store));
        QSignalSpy ended(&store, &AccountStore::lastRefreshChanged);
        emit SystemWake::instance().woke();
        // One turn of the loop right after the signal, well before the 300 ms are over: no refresh
        // may have ended yet.
        QCoreApplication::processEvents();
        QCOMPARE(ended.count(), 0);
        QTRY_COMPARE(ended.count(), 1);
    }

    void addingSavesAndRefreshesTheAccount()
    {
        storeAccountList({});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        QSignalSpy accountsChanged(&store, &AccountStore::accountsChanged);
        const Account account = makeAccount("New", profilePath(".claude-new"));
        store.addAccount(account);
        // Announced before addAccount() returns: the event loop has not turned since the call.
        QCOMPARE(accountsChanged.count(), 1);
        QCOMPARE(store.accounts(), QList<Account>{account});
        QCOMPARE(StoredJson::decodeAccounts(*Settings().dataValue("accounts.v1")), QList<Account>{account});
        const QJsonArray summary = readJsonObject(supportFile("accounts.json")).value("accounts").toArray();
        QCOMPARE(summary.size(), 1);
        QCOMPARE(summary[0].toObject().value("id").toString(), uuidText(account.id));
        // No login in that folder: the forced refresh ends in a status.
        QTRY_COMPARE(store.runtime(account.id).status, AccountStatus(AccountStatus::Kind::notSignedIn));
    }

    void updatingKeepsOrDropsTheRuntime()
    {
        const Account account = makeAccount("Work", profilePath(".claude-work"));
        storeAccountList({account});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        AccountRuntime known;
        known.snapshot = UsageSnapshot{UsageWindow{40, std::nullopt}, std::nullopt, std::nullopt, std::nullopt,
                                       Clock::now()};
        known.status = AccountStatus::Kind::ok;
        // An hour ahead, so an ordinary refresh would have to leave this account alone. A status
        // that changes after the update therefore shows a forced one.
        known.nextAllowedFetch = Clock::now().addSeconds(3600);
        store.storeRuntime(known, account.id);

        Account renamed = account;
        renamed.name = "Renamed";
        // The folder is the same, so the reading still belongs to this login and stays.
        store.updateAccount(renamed);
        QCOMPARE(store.accounts(), QList<Account>{renamed});
        QCOMPARE(store.runtime(account.id).snapshot, known.snapshot);
        // The forced refresh ignores the next allowed fetch.
        QTRY_COMPARE(store.runtime(account.id).status, AccountStatus(AccountStatus::Kind::notSignedIn));
        // A refresh that finds no login changes the status but keeps the last reading.
        QCOMPARE(store.runtime(account.id).snapshot, known.snapshot);

        // Puts the known state back, so that the reading lost below is due to the move alone.
        store.storeRuntime(known, account.id);
        Account moved = renamed;
        moved.configDir = profilePath(".claude-moved");
        store.updateAccount(moved);
        // Another folder means another login, which the old reading does not describe. It is
        // dropped within updateAccount(), before a refresh can bring a new one.
        QVERIFY(!store.runtime(account.id).snapshot);
        QCOMPARE(StoredJson::decodeAccounts(*Settings().dataValue("accounts.v1")), QList<Account>{moved});
    }

    void updatingAnUnknownAccountDoesNothing()
    {
        const Account account = makeAccount("Work");
        storeAccountList({account});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        // The launch wrote this file; with it gone, a new one would show that the update was
        // saved.
        QFile::remove(supportFile("accounts.json"));
        QSignalSpy changed(&store, &AccountStore::changed);
        store.updateAccount(makeAccount("Stranger"));
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!QFile::exists(supportFile("accounts.json")));
    }

    void removingDropsTheAccountAndItsRuntime()
    {
        const Account first = makeAccount("One");
        const Account second = makeAccount("Two", profilePath(".claude-two"));
        storeAccountList({first, second});
        AccountStore store;
        QVERIFY(waitForLaunch(store));
        // The launch refresh leaves an entry even for an account with no login, so there is
        // something to remove.
        QVERIFY(store.runtimeTable().contains(first.id));
        store.removeAccount(first.id);
        QCOMPARE(store.accounts(), QList<Account>{second});
        QVERIFY(!store.runtimeTable().contains(first.id));
        QCOMPARE(StoredJson::decodeAccounts(*Settings().dataValue("accounts.v1")), QList<Account>{second});
        QCOMPARE(readJsonObject(supportFile("accounts.json")).value("accounts").toArray().size(), 1);
    }

    void findsTheAccountUsingAFolder()
    {
        const Account firstDefault = makeAccount("A");
        const Account work = makeAccount("B", profilePath(".claude-work"));
        const Account secondDefault = makeAccount("C");
        storeAccountList({firstDefault, work, secondDefault});
        AccountStore store;
        // Two accounts use the default login, and the first in list order is returned. No launch
        // is needed, as the search works on the list the constructor read.
        QCOMPARE(store.accountUsingConfigDir(std::nullopt), firstDefault);
        // The second argument leaves one account out of the search, so an account can be checked
        // against the others without finding itself.
        QCOMPARE(store.accountUsingConfigDir(std::nullopt, firstDefault.id), secondDefault);
        QCOMPARE(store.accountUsingConfigDir(std::nullopt, secondDefault.id), firstDefault);
        QCOMPARE(store.accountUsingConfigDir(profilePath(".claude-work")), work);
        QCOMPARE(store.accountUsingConfigDir(profilePath(".claude-work"), work.id), std::nullopt);
        // Another spelling of the same folder is that folder.
        QCOMPARE(store.accountUsingConfigDir(profilePath(".claude-work/")), work);
        QCOMPARE(store.accountUsingConfigDir(profilePath("./.claude-work")), work);
        // An empty path is not the same as no path: it matches no account and does not fall back
        // to the default login.
        QCOMPARE(store.accountUsingConfigDir(QString()), std::nullopt);
    }
};

QUOTARING_TEST_MAIN(TestAccountStore)
#include "tst_accountstore.moc"

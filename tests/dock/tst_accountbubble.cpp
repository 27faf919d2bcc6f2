/*
 * Checks the static rules that turn an account and its runtime into what the card shows: the line
 * under the name, the warning about a wrong label, the usage sections and the loading row. No
 * store or window takes part; the runtimes are filled by hand from the helpers below. Tests with
 * several cases come as a _data() method that adds the rows and a method of the same name that Qt
 * Test runs once for each row, fetching the columns by the names given there.
 */
#include "accountbubble.h"
#include "testhome.h"

#include <QDir>

namespace {

AccountProfile profile(std::optional<QString> email, std::optional<QString> organization)
{
    return AccountProfile{std::move(email), std::move(organization), std::nullopt};
}

UsageWindow window(double utilization)
{
    return UsageWindow{utilization, Date::fromUnixSeconds(1'700'003'600)};
}

// Fixed rather than the present time, so that the stale time can be compared exactly.
const Date fetchedAt = Date::fromUnixSeconds(1'700'000'000);

}

class TestAccountBubble : public QObject {
    Q_OBJECT

private slots:
    // The folder stands in while the profile gives neither e-mail nor organisation; as soon as it
    // gives one of them, the profile's values take the folder's place.
    void subtitle_data()
    {
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::addColumn<std::optional<AccountProfile>>("accountProfile");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        // Built on the real home path, so the expected "~/.claude-work" holds for whichever home
        // the test runs under.
        const std::optional<QString> work = home + "/.claude-work";
        const std::optional<QString> none;
        QTest::newRow("no profile, default folder") << none << std::optional<AccountProfile>() << "~/.claude (default)";
        QTest::newRow("no profile, folder under home") << work << std::optional<AccountProfile>() << "~/.claude-work";
        QTest::newRow("no profile, folder outside home")
            << std::optional<QString>("/srv/claude/work") << std::optional<AccountProfile>() << "/srv/claude/work";
        QTest::newRow("profile with neither") << work << std::optional(profile({}, {})) << "~/.claude-work";
        QTest::newRow("e-mail alone, case kept")
            << work << std::optional(profile("Ann.Lee@Example.com", {})) << "Ann.Lee@Example.com";
        // An organisation that is set but empty must not leave a separator behind the address.
        QTest::newRow("empty organisation")
            << none << std::optional(profile("ann@example.com", "")) << "ann@example.com";
        // The organisation repeats the address, so it adds nothing and is dropped; the search for
        // the address must ignore letter case to see that.
        QTest::newRow("organisation holding the e-mail in other case")
            << none << std::optional(profile("ann@example.com", "ANN@EXAMPLE.COM's Organization")) << "ann@example.com";
        QTest::newRow("other organisation") << none << std::optional(profile("ann@example.com", "Acme Research"))
                                            << "ann@example.com \u00B7 Acme Research";
        QTest::newRow("organisation without e-mail")
            << none << std::optional(profile({}, "Acme Research")) << "Acme Research";
    }

    void subtitle()
    {
        QFETCH(std::optional<QString>, configDir);
        QFETCH(std::optional<AccountProfile>, accountProfile);
        QFETCH(QString, expected);
        const Account account{QUuid::createUuid(), "Work", "W", configDir, std::nullopt};
        AccountRuntime runtime;
        runtime.profile = accountProfile;
        QCOMPARE(AccountBubble::subtitle(account, runtime), expected);
    }

    void labelMismatch_data()
    {
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<std::optional<QString>>("labelEmail");
        QTest::addColumn<bool>("expected");
        using Text = std::optional<QString>;
        QTest::newRow("differ in letter case only") << Text("Ann@Example.com") << Text("ann@example.COM") << false;
        QTest::newRow("two addresses") << Text("ann@example.com") << Text("bob@example.com") << true;
        // The trailing space counts as a difference: letter case is ignored, white space is not.
        QTest::newRow("no trimming") << Text("ann@example.com") << Text("ann@example.com ") << true;
        // A mismatch needs both addresses; with either one absent there is nothing to compare, and
        // no warning is shown.
        QTest::newRow("label without profile e-mail") << Text() << Text("bob@example.com") << false;
        QTest::newRow("profile e-mail without label") << Text("ann@example.com") << Text() << false;
    }

    void labelMismatch()
    {
        QFETCH(std::optional<QString>, email);
        QFETCH(std::optional<QString>, labelEmail);
        QFETCH(bool, expected);
        AccountRuntime runtime;
        // A profile is set here in every row, even when its e-mail is empty; a runtime with no
        // profile at all is the next test's case.
        runtime.profile = profile(email, {});
        runtime.labelEmail = labelEmail;
        QCOMPARE(AccountBubble::showsLabelMismatch(runtime), expected);
    }

    void noProfileIsNoMismatch()
    {
        AccountRuntime runtime;
        runtime.labelEmail = "bob@example.com";
        QVERIFY(!AccountBubble::showsLabelMismatch(runtime));
    }

    void usageSections_data()
    {
        QTest::addColumn<UsageSnapshot>("snapshot");
        QTest::addColumn<QStringList>("titles");
        using Window = std::optional<UsageWindow>;
        QTest::newRow("all four") << UsageSnapshot{window(10), window(20), window(30), window(40), fetchedAt}
                                  << QStringList{"Current session", "All models", "Opus", "Sonnet"};
        QTest::newRow("Sonnet without Opus") << UsageSnapshot{window(10), window(20), Window(), window(40), fetchedAt}
                                             << QStringList{"Current session", "All models", "Sonnet"};
        // The first two sections stay even with no window to show, while Opus and Sonnet appear
        // just when their window exists.
        QTest::newRow("no windows at all")
            << UsageSnapshot{{}, {}, {}, {}, fetchedAt} << QStringList{"Current session", "All models"};
    }

    void usageSections()
    {
        QFETCH(UsageSnapshot, snapshot);
        QFETCH(QStringList, titles);
        AccountRuntime runtime;
        runtime.snapshot = snapshot;
        // Ties each title to the snapshot field it must show, so that a section with the right
        // title but another's window fails. A title not listed here would give an empty window;
        // the comparison of the titles at the end catches it.
        const QHash<QString, std::optional<UsageWindow>> windowOf{{"Current session", snapshot.fiveHour},
                                                                  {"All models", snapshot.sevenDay},
                                                                  {"Opus", snapshot.sevenDayOpus},
                                                                  {"Sonnet", snapshot.sevenDaySonnet}};
        QStringList shown;
        for (const AccountBubble::Section &section : AccountBubble::usageSections(runtime, false)) {
            shown.append(section.title);
            QCOMPARE(section.window, windowOf.value(section.title));
            QCOMPARE(section.staleSince, std::optional<Date>());
        }
        QCOMPARE(shown, titles);
    }

    // Windows for the session and Opus give three sections, since All models is shown without a
    // window too; that empty one must carry the reading time as well.
    void staleSectionsCarryTheReadingTime()
    {
        AccountRuntime runtime;
        runtime.snapshot = UsageSnapshot{window(10), {}, window(30), {}, fetchedAt};
        const QList<AccountBubble::Section> sections = AccountBubble::usageSections(runtime, true);
        QCOMPARE(sections.size(), 3);
        for (const AccountBubble::Section &section : sections)
            QCOMPARE(section.staleSince, std::optional(fetchedAt));
    }

    void noSnapshotNoSections() { QVERIFY(AccountBubble::usageSections(AccountRuntime{}, true).isEmpty()); }

    // The row shows while a first answer may still come: idle or loading, and no snapshot. A
    // status that already tells an outcome hides it, and so does a reading, even during a new
    // load.
    void loadingRow_data()
    {
        QTest::addColumn<AccountStatus>("status");
        QTest::addColumn<bool>("withSnapshot");
        QTest::addColumn<bool>("expected");
        using Kind = AccountStatus::Kind;
        QTest::newRow("idle") << AccountStatus(Kind::idle) << false << true;
        QTest::newRow("loading") << AccountStatus(Kind::loading) << false << true;
        QTest::newRow("loading with a snapshot") << AccountStatus(Kind::loading) << true << false;
        QTest::newRow("ok with a snapshot") << AccountStatus(Kind::ok) << true << false;
        QTest::newRow("failed") << AccountStatus::failed("Network down") << false << false;
        QTest::newRow("not signed in") << AccountStatus(Kind::notSignedIn) << false << false;
        QTest::newRow("token expired") << AccountStatus(Kind::tokenExpired) << false << false;
        QTest::newRow("keychain denied") << AccountStatus(Kind::keychainDenied) << false << false;
        QTest::newRow("unauthorized") << AccountStatus(Kind::unauthorized) << false << false;
        QTest::newRow("rate limited") << AccountStatus::rateLimited(fetchedAt) << false << false;
    }

    void loadingRow()
    {
        QFETCH(AccountStatus, status);
        QFETCH(bool, withSnapshot);
        QFETCH(bool, expected);
        AccountRuntime runtime;
        runtime.status = status;
        if (withSnapshot)
            runtime.snapshot = UsageSnapshot{window(10), {}, {}, {}, fetchedAt};
        QCOMPARE(AccountBubble::showsLoadingRow(runtime), expected);
    }
};

QUOTARING_TEST_MAIN(TestAccountBubble)
#include "tst_accountbubble.moc"

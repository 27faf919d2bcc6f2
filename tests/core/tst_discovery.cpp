/*
 * Checks which accounts discoverAccounts() proposes from the folders in the home folder and the
 * items in the Keychain. Each test lays out folders, files or links and, where needed, a script
 * that answers for the Keychain tool, then compares the names, badges, folders or ids that come
 * back. init() starts from a reset home and a tool path with nothing behind it, so credentials
 * files alone decide unless a test installs a script.
 */
#include "credentials.h"
#include "discovery.h"
#include "testhome.h"
#include "toolpaths.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

QString home() { return testHome().home(); }

// A profile folder in the home folder, with or without a credentials file.
QString makeProfile(const QString &name, bool withCredentialsFile = true)
{
    const QString folder = home() + "/" + name;
    QDir().mkpath(folder);
    // The file holds no token, so tests that expect this profile also show that discovery goes by
    // the file's existence and not by its content.
    if (withCredentialsFile)
        writeFile(folder + "/.credentials.json", "{}");
    return folder;
}

// A Keychain stand-in that holds items for the given services only and logs its arguments.
void fakeKeychainWithItems(const QStringList &services)
{
    const QString dir = testHome().dataHome() + "/fake";
    // "$*" joins the arguments of a call into one line, so the number of line breaks in the log is
    // the number of calls.
    QByteArray body = "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + dir.toUtf8() + "/args'\n";
    // The third argument is the service name after "-s". A match exits with 0; without one the
    // script reaches status 44, which stands for a missing item.
    for (const QString &service : services)
        body += "[ \"$3\" = '" + service.toUtf8() + "' ] && exit 0\n";
    body += "exit 44\n";
    ToolPaths::setOverride(Tool::security, writeScript(dir + "/security", body));
}

QStringList names(const QList<Account> &accounts)
{
    QStringList result;
    for (const Account &account : accounts)
        result << account.name;
    return result;
}

}

class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testHome().reset();
        ToolPaths::setOverride(Tool::security, testHome().dataHome() + "/no-keychain/security");
    }

    // One test points HOME at a folder that does not exist. Restoring it here rather than in that
    // test works even when a check fails and leaves the test early.
    void cleanup() { qputenv("HOME", home().toUtf8()); }

    void cleanupTestCase() { ToolPaths::clearOverrides(); }

    void defaultProfileFirstThenFoldersByName()
    {
        makeProfile(".claude");
        makeProfile(".claude-work");
        makeProfile(".claude-personal");

        const QList<Account> accounts = discoverAccounts();
        // The default profile has a fixed name and no configDir. The others lose ".claude-" and
        // get a capital first letter: ".claude-work" becomes "Work" with the badge "W".
        QCOMPARE(names(accounts), QStringList({"Claude (default)", "Personal", "Work"}));
        QCOMPARE(accounts[0].badge, QStringLiteral("C"));
        QCOMPARE(accounts[0].configDir, std::nullopt);
        QCOMPARE(accounts[1].badge, QStringLiteral("P"));
        QCOMPARE(accounts[1].configDir, home() + "/.claude-personal");
        QCOMPARE(accounts[2].badge, QStringLiteral("W"));
        QCOMPARE(accounts[2].configDir, home() + "/.claude-work");
        for (const Account &account : accounts)
            QCOMPARE(account.chromeProfile, std::nullopt);
    }

    void nameAndBadge_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("badge");
        // Nothing is left after the prefix, so the whole folder name is used and the badge is its
        // first character, the dot.
        QTest::newRow("only the dash") << ".claude-" << ".claude-" << ".";
        // A trailing ".claude" is removed as well as the prefix, leaving "team".
        QTest::newRow("word between prefix and suffix") << ".claude-team.claude" << "Team" << "T";
        // The prefix also counts without its dash.
        QTest::newRow("one small letter") << ".claudex" << "X" << "X";
        QTest::newRow("rest unchanged") << ".claude-my Work" << "My Work" << "M";
        QTest::newRow("nothing but prefixes") << ".claude-.claude" << ".claude-.claude" << ".";
        // The letter and its combining accent form one visible character, so the badge must keep
        // both code points.
        QTest::newRow("decomposed accent") << ".claude-e\u0301lan" << "E\u0301lan" << "E\u0301";
        QTest::newRow("digit") << ".claude-2" << "2" << "2";
    }

    void nameAndBadge()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, badge);
        makeProfile(folder);
        const QList<Account> accounts = discoverAccounts();
        // No .claude folder exists here, so a count of one also shows that the default profile is
        // left out when it has no login.
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].name, name);
        QCOMPARE(accounts[0].badge, badge);
        QCOMPARE(accounts[0].configDir, home() + "/" + folder);
    }

    // Code points, not locale order and not UTF-16 units: the emoji (U+1F600)
    // comes after the full-width letter (U+FF21) although its first UTF-16 unit is smaller.
    void sortedByCodePoints()
    {
        for (const char *name : {".claude-\U0001F600", ".claude-alpha", ".claude-\uFF21", ".claude-Zed",
                                    ".claude-\u00c9mile"})
            makeProfile(name);
        // Zed before Alpha shows that the folder names are sorted, not the display names: "Z"
        // (U+005A) comes before the small "a" (U+0061) of ".claude-alpha".
        QCOMPARE(names(discoverAccounts()),
                 QStringList({"Zed", "Alpha", "\u00c9mile", "\uFF21", "\U0001F600"}));
    }

    void entriesThatAreNoProfileArePassedOver()
    {
        makeProfile(".claude", false);
        writeFile(home() + "/.claude.json", "{}");
        writeFile(home() + "/.claude-file", "{}");
        makeProfile(".claude-empty", false);
        // This folder and the next do have a credentials file, so it is their names alone that
        // rule them out.
        makeProfile(".Claude-capital");
        makeProfile("claude-nodot");
        QFile::link(home() + "/missing", home() + "/.claude-dangling");
        QVERIFY(discoverAccounts().isEmpty());
    }

    void symbolicLinkToAFolderCounts()
    {
        const QString target = testHome().dataHome() + "/elsewhere";
        QDir().mkpath(target);
        writeFile(target + "/.credentials.json", "{}");
        QVERIFY(QFile::link(target, home() + "/.claude-linked"));
        const QList<Account> accounts = discoverAccounts();
        QCOMPARE(names(accounts), QStringList({"Linked"}));
        // The account keeps the path of the link, not that of its target.
        QCOMPARE(accounts[0].configDir, home() + "/.claude-linked");
    }

    void keychainItemsCountAsLogins()
    {
        const QString work = makeProfile(".claude-work", false);
        makeProfile(".claude-other", false);
        // A plain file gets a Keychain item too, to show that an item does not turn something
        // other than a folder into a profile.
        const QString file = writeFile(home() + "/.claude-file", "{}");
        fakeKeychainWithItems({keychainService(std::nullopt), keychainService(work), keychainService(file)});

        QCOMPARE(names(discoverAccounts()), QStringList({"Claude (default)", "Work"}));
        const QByteArray calls = readFile(testHome().dataHome() + "/fake/args");
        // Discovery must not ask for the secret. The folder name ".claude-work" cannot trip this
        // check, since the service name carries a hex suffix instead of the folder's text.
        QVERIFY(!calls.contains("-w"));
        // One call each for the default profile, .claude-work and .claude-other; the plain file is
        // dropped before the tool is asked.
        QCOMPARE(calls.count('\n'), 3);
    }

    void keychainToolThatCannotStartCountsAsNoItem()
    {
        // A tool that fails to start must not end the search: the profile with a file is still
        // found, the one without is not.
        ToolPaths::setOverride(Tool::security,
                               writeScript(testHome().dataHome() + "/security", "#!/no/such/interpreter\n"));
        makeProfile(".claude-file");
        makeProfile(".claude-none", false);
        QCOMPARE(names(discoverAccounts()), QStringList({"File"}));
    }

    void unlistableHomeStillGivesTheDefaultProfile()
    {
        fakeKeychainWithItems({keychainService(std::nullopt)});
        // With no home folder to list, the default profile can come only from its Keychain item,
        // which is asked for without any folder being found.
        qputenv("HOME", (home() + "/does-not-exist").toUtf8());
        QCOMPARE(names(discoverAccounts()), QStringList({"Claude (default)"}));
    }

    void nothingToPropose() { QVERIFY(discoverAccounts().isEmpty()); }

    void everyRunGivesNewIds()
    {
        makeProfile(".claude");
        makeProfile(".claude-a");
        makeProfile(".claude-b");
        QSet<QUuid> ids;
        for (int run = 0; run < 2; ++run) {
            for (const Account &account : discoverAccounts()) {
                QVERIFY(!account.id.isNull());
                ids.insert(account.id);
            }
        }
        // Two runs with three accounts each give six different ids, so an id cannot be used to
        // recognise the same folder in a later run.
        QCOMPARE(ids.size(), 6);
    }
};

QUOTARING_TEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"

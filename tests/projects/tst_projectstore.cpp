/*
 * Runs ProjectStore against real settings, project files, editor databases and git under the test
 * home. The store takes its list of paths from the settings when it is created, but the folders
 * themselves are read only by a load, which fills pinned() and recents(). reload() starts one
 * directly, while addFolders(), remove() and assign() first change what is stored. Where a task is
 * returned the tests wait for it with QCoro::waitFor; otherwise they watch the signals and retry
 * until the load has ended.
 */
#include "projectfolder.h"
#include "projectstore.h"
#include "settings.h"
#include "shell.h"
#include "statedatabase.h"
#include "testhome.h"
#include "testpaths.h"
#include "toolpaths.h"

#include <QSignalSpy>

#include <qcoro/qcorotask.h>

namespace {

const QString storedListKey = QStringLiteral("projects.v1");

// The folder is really created, because a load passes over stored paths that don't exist.
QString folder(const QString &name)
{
    const QString path = testHome().home() + "/projects/" + name;
    QDir().mkpath(path);
    return path;
}

// Here pinned comes second so that the rest can be left out; in ProjectInfo it is the last field.
// The defaults describe a readable folder that git doesn't track and whose settings choose no
// config folder.
ProjectInfo info(const QString &path, bool pinned, std::optional<QString> configDir = std::nullopt,
                 bool unreadable = false, bool trackedInGit = false)
{
    return {path, std::move(configDir), unreadable, trackedInGit, pinned};
}

QStringList paths(const QList<ProjectInfo> &projects)
{
    QStringList list;
    for (const ProjectInfo &project : projects)
        list.append(project.path);
    return list;
}

// The marker tells a key without a usable list from a stored list that is empty.
QStringList storedList() { return Settings().stringListValue(storedListKey).value_or(QStringList{"<absent>"}); }

Account account(const QString &name, std::optional<QString> configDir)
{
    return {QUuid::createUuid(), name, QStringLiteral("W"), std::move(configDir), std::nullopt};
}

}

class TestProjectStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testHome().reset();
        ToolPaths::clearOverrides();
    }

    void storedListIsReadAtCreation_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("list of texts") << QVariant(QStringList{"/b", "/a"}) << QStringList{"/b", "/a"};
        QTest::newRow("absent") << QVariant() << QStringList{};
        QTest::newRow("a text") << QVariant("/a") << QStringList{};
        // One entry that is no text voids the whole list; "/a" is not rescued from it.
        QTest::newRow("list with a number") << QVariant(QVariantList{"/a", 2}) << QStringList{};
    }

    void storedListIsReadAtCreation()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        if (stored.isValid())
            Settings().setRawValue(storedListKey, stored);
        const ProjectStore store;
        QCOMPARE(store.pinnedPaths(), expected);
        // The paths are known at once, but pinned() needs the contents of the folders and stays
        // empty until the first load.
        QVERIFY(store.pinned().isEmpty());
        QVERIFY(!store.isLoading());
    }

    void reloadReadsEveryListedFolder()
    {
        const QString tracked = folder("tracked é");
        // The comment and the trailing comma are not plain JSON, yet the folder must not count as
        // unreadable.
        writeFile(settingsFile(tracked), "{\"quotaring.configDir\": \"~/.claude-work\", // mine\n}");
        trackInGit(tracked);
        const QString broken = folder("broken");
        // This is valid JSON but not an object, so the folder is listed as unreadable and without
        // a config folder.
        writeFile(settingsFile(broken), "[\"not an object\"]");
        const QString missing = testHome().home() + "/projects/missing";
        const QString recent = folder("recent");
        // No quotaring.configDir is set here, so the folder "/r" has to come from the terminal's
        // environment setting.
        writeFile(settingsFile(recent), "{\"terminal.integrated.env.osx\": {\"CLAUDE_CONFIG_DIR\": \"/r\"}}");
        const QString other = folder("other");
        // Cursor's history is taken before the other one. Of recent, tracked and missing only
        // recent is left, as the other two are stored; the second history adds other, and its
        // repeated recent is dropped. The result is recent, other.
        makeStateDatabase(cursorDatabase(), historyOf(urisOf({recent, tracked, missing})));
        makeStateDatabase(codeDatabase(), historyOf(urisOf({other, recent})));
        Settings().setStringList(storedListKey, {tracked, missing, broken});

        ProjectStore store;
        QSignalSpy loading(&store, &ProjectStore::isLoadingChanged);
        QSignalSpy pinned(&store, &ProjectStore::pinnedChanged);
        QSignalSpy recents(&store, &ProjectStore::recentsChanged);
        // Whoever follows the pinned list finds the recent ones loaded too: one pass over both.
        qsizetype recentsSeenWithPinned = -1;
        // The count is taken inside the signal, so it shows what a listener sees at that moment
        // and not the state after the whole load.
        connect(&store, &ProjectStore::pinnedChanged, this, [&] { recentsSeenWithPinned = store.recents().size(); });
        QCoro::waitFor(store.reload());

        QCOMPARE(recentsSeenWithPinned, 2);
        QCOMPARE(store.pinned(), QList<ProjectInfo>({info(tracked, true, QDir::homePath() + "/.claude-work", false, true),
                                                     info(broken, true, std::nullopt, true)}));
        QCOMPARE(store.recents(), QList<ProjectInfo>({info(recent, false, "/r"), info(other, false)}));
        // Once when loading begins and once when it ends.
        QCOMPARE(loading.count(), 2);
        QCOMPARE(pinned.count(), 1);
        QCOMPARE(recents.count(), 1);
        QVERIFY(!store.isLoading());

        // A vanished folder stays stored and shows again once it exists.
        QCOMPARE(storedList(), QStringList({tracked, missing, broken}));
        QDir().mkpath(missing);
        QCoro::waitFor(store.reload());
        // The folder returns to its stored place between the other two, not to an end of the list.
        QCOMPARE(paths(store.pinned()), QStringList({tracked, missing, broken}));
    }

    void storedFoldersAreDroppedFromTheFirstFortyRecents()
    {
        // The order of the two limits shows here. Of 45 recent folders the first 40 are
        // considered, and the 30 stored ones among them are dropped, which leaves 10. Dropping
        // first and limiting later would give 12.
        const QStringList folders = makeFolders("p", 45);
        makeStateDatabase(cursorDatabase(), historyOf(urisOf(folders)));
        Settings().setStringList(storedListKey, folders.mid(0, 30));
        ProjectStore store;
        QCoro::waitFor(store.reload());
        QCOMPARE(paths(store.recents()), folders.mid(30, 10));
        QCOMPARE(store.pinned().size(), 30);
    }

    void recentsAreCappedAtTwelve()
    {
        const QStringList folders = makeFolders("p", 20);
        makeStateDatabase(codeDatabase(), historyOf(urisOf(folders)));
        ProjectStore store;
        QCoro::waitFor(store.reload());
        QCOMPARE(paths(store.recents()), folders.mid(0, 12));
        QVERIFY(store.pinned().isEmpty());
    }

    void addFolders_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("expected");
        // Only paths are built here. init() runs again before each row and resets the home, so the
        // test function has to make the folders.
        const QString a = testHome().home() + "/projects/a";
        const QString b = testHome().home() + "/projects/b";
        const QString old = testHome().home() + "/projects/old";
        // Each chosen folder goes to the front in turn: a gives a, old, and then b gives b, a,
        // old.
        QTest::newRow("two new folders, the last first") << QStringList{a, b} << QStringList{b, a, old};
        QTest::newRow("already stored keeps its place") << QStringList{old} << QStringList{old};
        QTest::newRow("one new, one stored") << QStringList{old, a} << QStringList{a, old};
    }

    void addFolders()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, expected);
        for (const QString &path : chosen + expected)
            QDir().mkpath(path);
        Settings().setStringList(storedListKey, {testHome().home() + "/projects/old"});
        ProjectStore store;
        store.setFolderChooser([&] { return std::optional(chosen); });
        QSignalSpy pinned(&store, &ProjectStore::pinnedChanged);

        store.addFolders();
        // The list and the settings have changed by the time addFolders() returns, so they are
        // compared directly. pinned() follows only with the load that it started, which has to be
        // awaited.
        QCOMPARE(store.pinnedPaths(), expected);
        QCOMPARE(storedList(), expected);
        QTRY_COMPARE(pinned.count(), 1);
        QCOMPARE(paths(store.pinned()), expected);
        // pinnedChanged can come before loading ends, so this wait keeps the store alive until its
        // load is done.
        QTRY_VERIFY(!store.isLoading());
    }

    void cancelledChooserChangesNothing()
    {
        ProjectStore store;
        // An optional without a value means cancelled, which is not the same as an empty choice.
        store.setFolderChooser([] { return std::optional<QStringList>(); });
        QSignalSpy loading(&store, &ProjectStore::isLoadingChanged);
        store.addFolders();
        QCOMPARE(loading.count(), 0);
        QVERIFY(store.pinnedPaths().isEmpty());
        QVERIFY(!Settings().contains(storedListKey));
    }

    // A slow load that ends after a newer one publishes nothing, and the store
    // keeps loading until both have ended.
    void theNewestReloadWins()
    {
        // This git holds the run that finds the file "hold". The ".taken" file shows that the run
        // has begun, and removing it lets the run end. The second load is not held, so it can
        // overtake the first.
        ToolPaths::setOverride(Tool::git, TestPaths::fixturesDir() + "/projects/git");
        const QString slow = folder("slow");
        QDir().mkpath(slow + "/.git");
        const QString hold = slow + "/.git/hold";
        writeFile(hold, "");
        const QString added = folder("added");
        Settings().setStringList(storedListKey, {slow});
        ProjectStore store;
        store.setFolderChooser([&] { return std::optional(QStringList{added}); });
        QSignalSpy pinned(&store, &ProjectStore::pinnedChanged);

        // The returned task is dropped on purpose: a QCoro task starts when it is called and runs
        // on without being awaited.
        store.reload();
        QTRY_VERIFY(QFile::exists(hold + ".taken"));
        store.addFolders();
        QTRY_COMPARE(pinned.count(), 1);
        QCOMPARE(paths(store.pinned()), QStringList({added, slow}));
        // The newer load has published, but the first is still held, so the store must not report
        // that it is done.
        QVERIFY(store.isLoading());

        QFile::remove(hold + ".taken");
        QTRY_VERIFY(!store.isLoading());
        // The held load began before "added" was stored. Had it published, there would be a second
        // signal and the new folder would have vanished from the list.
        QCOMPARE(pinned.count(), 1);
        QCOMPARE(paths(store.pinned()), QStringList({added, slow}));
    }

    void removeDropsEveryCopyAndLeavesTheSettingsFile()
    {
        const QString a = folder("a");
        const QString b = folder("b");
        writeFile(settingsFile(a), "{\"quotaring.configDir\": \"/x\"}");
        Settings().setStringList(storedListKey, {a, b, a});
        ProjectStore store;
        QSignalSpy pinned(&store, &ProjectStore::pinnedChanged);

        // This value lacks the config folder "/x" that a load would have found, so the folder has
        // to be matched by its path and not by the whole value.
        store.remove(info(a, true));
        QCOMPARE(store.pinnedPaths(), QStringList{b});
        QCOMPARE(storedList(), QStringList{b});
        QTRY_COMPARE(pinned.count(), 1);
        QCOMPARE(paths(store.pinned()), QStringList{b});
        QCOMPARE(readFile(settingsFile(a)), QByteArray("{\"quotaring.configDir\": \"/x\"}"));
        QTRY_VERIFY(!store.isLoading());
    }

    void assigningARecentFolderPinsIt()
    {
        // The space, quotes and accent have to survive the way through the history's address form
        // and show unchanged in the message.
        const QString recent = folder("my 'app' é");
        const QString stored = folder("stored");
        makeStateDatabase(cursorDatabase(), historyOf(urisOf({recent})));
        Settings().setStringList(storedListKey, {stored});
        ProjectStore store;
        QCoro::waitFor(store.reload());
        QCOMPARE(store.recents(), QList<ProjectInfo>{info(recent, false)});
        QSignalSpy loading(&store, &ProjectStore::isLoadingChanged);

        QCoro::waitFor(store.assign(store.recents().first(), account("Work", "/home/u/.claude-work")));
        QCOMPARE(store.pinnedPaths(), QStringList({recent, stored}));
        QCOMPARE(storedList(), QStringList({recent, stored}));
        QVERIFY(!store.lastError());
        QCOMPARE(store.lastChange(), QStringLiteral("my 'app' é → Work. If it's open in Cursor, reload that window."));
        // Writing the settings and the load after it count as one stretch of loading, with no
        // moment in between at which the store looks idle.
        QCOMPARE(loading.count(), 2);
        QCOMPARE(store.pinned(), QList<ProjectInfo>({info(recent, true, "/home/u/.claude-work"), info(stored, true)}));
        // The folder is stored now, so the same load that lists it as pinned drops it from the
        // recent ones.
        QVERIFY(store.recents().isEmpty());
    }

    void assigningTheDefaultProfile_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QString>("change");
        QTest::newRow("no account") << false << "app → default profile. If it's open in Cursor, reload that window.";
        QTest::newRow("account of the default profile")
            << true << "app → Personal. If it's open in Cursor, reload that window.";
    }

    void assigningTheDefaultProfile()
    {
        QFETCH(bool, withAccount);
        QFETCH(QString, change);
        const QString app = folder("app");
        writeFile(settingsFile(app), "{\"quotaring.configDir\": \"/x\", \"editor.tabSize\": 2}");
        ProjectStore store;
        // Both rows leave the same settings file, as neither names a config folder; only the name
        // in the message differs.
        const auto chosen = withAccount ? std::optional(account("Personal", std::nullopt)) : std::nullopt;
        // With the trailing slash the message still has to say "app" and the right file has to be
        // found, while the stored path stays as it was given.
        QCoro::waitFor(store.assign(info(app + "/", false), chosen));

        QCOMPARE(store.lastChange(), change);
        // Only the app's own key is removed. The other setting stays, and the file is written anew
        // with an indent of four spaces.
        QCOMPARE(readFile(settingsFile(app)), QByteArray("{\n    \"editor.tabSize\": 2\n}\n"));
        QCOMPARE(store.pinned(), QList<ProjectInfo>{info(app + "/", true)});
    }

    void failedAssignmentKeepsTheLastChange()
    {
        const QString good = folder("good");
        const QString bad = folder("bad");
        // The comment never closes, so nothing is left to parse once it is stripped. Writing a new
        // file from that would lose the user's text, so the assignment has to fail.
        const QByteArray unreadable = "/* never closed {\"quotaring.configDir\": \"/x\"}";
        writeFile(settingsFile(bad), unreadable);
        ProjectStore store;
        QCoro::waitFor(store.assign(info(good, false), account("Work", "/w")));
        const auto change = store.lastChange();
        QSignalSpy loading(&store, &ProjectStore::isLoadingChanged);

        QCoro::waitFor(store.assign(info(bad, false), account("Work", "/w")));
        QCOMPARE(store.lastError(), QStringLiteral("bad: its .vscode/settings.json couldn't be read safely, so it was "
                                                   "left unchanged. Use the switcher inside Cursor instead."));
        // The error stands beside the message of the earlier success, and the folder that failed
        // is not pinned.
        QCOMPARE(store.lastChange(), change);
        QCOMPARE(store.pinnedPaths(), QStringList{good});
        QCOMPARE(readFile(settingsFile(bad)), unreadable);
        // A failed assignment also has to end its loading state, or the store would look busy for
        // good.
        QCOMPARE(loading.count(), 2);

        // The next success clears the error.
        QCoro::waitFor(store.assign(info(good, true), std::nullopt));
        QVERIFY(!store.lastError());
        QCOMPARE(store.lastErrorText(), QString());
    }
};

QUOTARING_TEST_MAIN(TestProjectStore)
#include "tst_projectstore.moc"

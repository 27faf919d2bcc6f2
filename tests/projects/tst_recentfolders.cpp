/*
 * Checks how folder lists are read from an editor's SQLite state database and how Cursor's and
 * Code's lists become one. Each test begins with a reset home, puts a database or raw bytes in
 * place, and compares the returned list. The earlier tests give readRecentFolders one database at
 * a time, varying the JSON, the table shape, the file name and the locking. The later ones go
 * through recentProjects, which adds order between the editors, removal of repeats and a limit.
 * Bad input shows up as an empty or shorter list, not as an error.
 */
#include "recentfolders.h"
#include "statedatabase.h"
#include "testhome.h"

#include <QDir>
#include <QFileInfo>

class TestRecentFolders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, so no row sees the database of the row before
    // it.
    void init() { testHome().reset(); }

    void historyEntries_data()
    {
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("percent-encoded space and trailing slash")
            << historyOf({"file:///Users/me/My%20Project/", "file:///srv/x"})
            << QStringList{"/Users/me/My Project", "/srv/x"};
        // The escapes decode to é, space, #, ? and %. The encoded # and ? belong to the path and
        // must not start a fragment or a query.
        QTest::newRow("unicode and reserved characters")
            << historyOf({"file:///w/caf%C3%A9%20%23%3F%25"}) << QStringList{"/w/café #?%"};
        // Dropping the trailing slash must not turn the root into an empty path.
        QTest::newRow("root stays") << historyOf({"file:///"}) << QStringList{"/"};
        // Both become /a once the slash is dropped. Repeats are removed later, by recentProjects.
        QTest::newRow("duplicates kept") << historyOf({"file:///a", "file:///a/"}) << QStringList{"/a", "/a"};
        QTest::newRow("other schemes and case skipped")
            << historyOf({"vscode-remote://ssh-remote+h/x", "FILE:///upper", "file:///kept"}) << QStringList{"/kept"};
        // A missing or non-string folderUri costs only its own entry, while a non-object entry,
        // tested below, costs the whole list.
        QTest::newRow("entry without folderUri or with another kind")
            << QByteArray("{\"entries\": [{\"workspace\": {}}, {\"folderUri\": 3}, {\"folderUri\": \"file:///b\"}]}")
            << QStringList{"/b"};
        QTest::newRow("malformed URI skipped") << historyOf({"file:///bad%zz", "file:///ok"}) << QStringList{"/ok"};
        QTest::newRow("non-object entry spoils the list")
            << QByteArray("{\"entries\": [{\"folderUri\": \"file:///a\"}, \"file:///b\"]}") << QStringList{};
        QTest::newRow("not JSON") << QByteArray("{entries: [}") << QStringList{};
        QTest::newRow("trailing comma is not strict JSON")
            << QByteArray("{\"entries\": [{\"folderUri\": \"file:///a\"},]}") << QStringList{};
        QTest::newRow("top-level list") << QByteArray("[{\"folderUri\": \"file:///a\"}]") << QStringList{};
        QTest::newRow("entries not a list") << QByteArray("{\"entries\": {\"folderUri\": \"file:///a\"}}") << QStringList{};
    }

    void historyEntries()
    {
        QFETCH(QByteArray, history);
        QFETCH(QStringList, expected);
        makeStateDatabase(cursorDatabase(), history);
        QCOMPARE(readRecentFolders(cursorDatabase()), expected);
    }

    void databaseShapes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("history as text") << int(Row::text) << QStringList{"/a"};
        QTest::newRow("null history") << int(Row::null) << QStringList{};
        QTest::newRow("no history row") << int(Row::none) << QStringList{};
        QTest::newRow("no table") << int(Row::noTable) << QStringList{};
    }

    void databaseShapes()
    {
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        makeStateDatabase(cursorDatabase(), historyOf({"file:///a"}), Row(row));
        QCOMPARE(readRecentFolders(cursorDatabase()), expected);
    }

    void missingOrCorruptDatabaseGivesNothing()
    {
        QCOMPARE(readRecentFolders(cursorDatabase()), QStringList{});
        QVERIFY(!QFileInfo::exists(cursorDatabase())); // read-only: nothing is created
        // SQLite opens files lazily, so damage like this surfaces at the first statement and not
        // when the database is opened.
        writeFile(cursorDatabase(), QByteArray("SQLite format 3") + QByteArray(4096, '\x7f'));
        QCOMPARE(readRecentFolders(cursorDatabase()), QStringList{});
    }

    void databaseIsOnlyRead()
    {
        // Characters that mean something in a URI must stay part of the file name.
        const QString folder = testHome().home() + "/odd ?mode=rwc&cache=shared #1 %41 é";
        const QString database = folder + "/state.vscdb";
        makeStateDatabase(database, historyOf({"file:///a"}));
        const QByteArray before = readFile(database);

        QCOMPARE(readRecentFolders(database), QStringList{"/a"});
        QCOMPARE(readFile(database), before);
        // Hidden files are listed too, so a journal or other side file left by the reader would
        // fail here.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"state.vscdb"});
        // If the ? were taken as the start of URI parameters, a file called "odd " could appear
        // beside the folder.
        QCOMPARE(QDir(testHome().home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"odd ?mode=rwc&cache=shared #1 %41 é"});
    }

    void databaseLockedByTheEditorIsReadWithoutWaiting()
    {
        makeStateDatabase(cursorDatabase(), historyOf({"file:///committed"}));
        sqlite3 *editor = nullptr;
        QCOMPARE(sqlite3_open(cursorDatabase().toUtf8().constData(), &editor), SQLITE_OK);
        // The exclusive lock is held while the reader runs. The update below stays uncommitted, so
        // the reader must return the committed folder and not 'x'.
        exec(editor, "BEGIN EXCLUSIVE");
        exec(editor, "UPDATE ItemTable SET value = 'x' WHERE key = 'history.recentlyOpenedPathsList'");

        QCOMPARE(readRecentFolders(cursorDatabase()), QStringList{"/committed"});
        exec(editor, "ROLLBACK");
        sqlite3_close(editor);
    }

    void neitherEditorGivesNothing() { QCOMPARE(recentProjects(40), QStringList{}); }

    void cursorFirstThenCodeEachFolderOnce()
    {
        const QStringList folders = makeFolders("p", 4);
        const QString gone = testHome().home() + "/projects/gone";
        // The folder that doesn't exist is dropped, and Code's folders[0] with a slash repeats
        // Cursor's. This leaves 1, 0, 2, 3; with a limit of 3 the dropped folder takes no place
        // and only folders[3] is cut.
        makeStateDatabase(cursorDatabase(), historyOf({uriOf(folders[1]), uriOf(gone), uriOf(folders[0])}));
        makeStateDatabase(codeDatabase(), historyOf({uriOf(folders[2]), uriOf(folders[0] + "/"), uriOf(folders[3])}));
        QCOMPARE(recentProjects(40), QStringList({folders[1], folders[0], folders[2], folders[3]}));
        QCOMPARE(recentProjects(3), QStringList({folders[1], folders[0], folders[2]}));
    }

    void unreadableCursorDatabaseStillReadsCode()
    {
        const QStringList folders = makeFolders("p", 1);
        writeFile(cursorDatabase(), "not a database");
        makeStateDatabase(codeDatabase(), historyOf(urisOf(folders)));
        QCOMPARE(recentProjects(40), folders);
    }

    void limitReachedInsideCursorsHistory()
    {
        const QStringList cursor = makeFolders("c", 50);
        makeStateDatabase(cursorDatabase(), historyOf(urisOf(cursor)));
        makeStateDatabase(codeDatabase(), historyOf(urisOf(makeFolders("v", 1))));
        // Cursor's 50 folders fill the limit alone, so its first 40 come back in order and Code's
        // folder doesn't appear.
        QCOMPARE(recentProjects(40), cursor.mid(0, 40));
    }

    void sameFolderByLinkOrCaseCountsTwice()
    {
        const QStringList folders = makeFolders("p", 1);
        const QString link = testHome().home() + "/link";
        const QString upper = testHome().home() + "/projects/P0";
        QVERIFY(QFile::link(folders[0], link));
        // On a file system that ignores case this finds the existing p0; elsewhere it makes a
        // second folder. The path exists either way, and the comparison goes by its text, without
        // resolving links or folding case.
        QDir().mkpath(upper);
        makeStateDatabase(cursorDatabase(), historyOf({uriOf(folders[0]), uriOf(link), uriOf(upper)}));
        QCOMPARE(recentProjects(40), QStringList({folders[0], link, upper}));
    }
};

QUOTARING_TEST_MAIN(TestRecentFolders)
#include "tst_recentfolders.moc"

/*
 * Checks reading a project's .vscode/settings.json and writing the chosen profile folder into it.
 * The reader reports whether the file was readable along with its settings, from which
 * settingsConfigDir takes the folder; the writer sets that folder, or removes it when given
 * nullopt. Most tests lay down a file, call the writer, and compare the settings, the backup
 * beside them and Git's exclude file on disk. The last test lets a child process with a file-size
 * limit do the write. Parent and child find the same project because its path is built from HOME.
 */
#include "limitedchild.h"
#include "testhome.h"
#include "testpaths.h"
#include "workspacesettings.h"
#include "workspacesettingswriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

// A project folder whose name has the characters that break careless path handling.
// Under HOME, which a size-limited child shares with the tests.
QString projectFolder()
{
    return QDir::homePath() + QStringLiteral("/work/my proj \"q\" 'é' ✓");
}

QString settingsFile() { return projectFolder() + "/.vscode/settings.json"; }
// The backup lies in .vscode next to the settings, so the folder listings in the tests below show
// it too.
QString backupFile() { return settingsFile() + ".quotaring-backup"; }
// Git's ignore list for one clone, which isn't committed and so doesn't change the project for
// others.
QString excludeFile() { return projectFolder() + "/.git/info/exclude"; }

// Comparing parsed objects ignores key order and layout. JSON that doesn't parse gives an empty
// object.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Uses Qt's parser, which takes no comments or trailing commas, so the output is judged
// independently of the tolerant reader under test.
QJsonObject writtenSettings()
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readFile(settingsFile()), &error);
    // QVERIFY expands to a plain return and can't be used in a function that returns a value, so a
    // failure here ends the whole program.
    if (error.error != QJsonParseError::NoError)
        qFatal("written settings are not strict JSON");
    return document.object();
}

// In the size-limited child: chooses a profile folder of as many characters
// as the role says, and prints "saved" or the error's description.
int chooseLongProfile(const QString &role)
{
    // The role is a number in text form: "500" chooses a folder name of 500 letters p, which sets
    // the size of the file to be written.
    const auto result = writeWorkspaceSettings(projectFolder(), QString(role.toInt(), QLatin1Char('p')));
    // The parent compares this output exactly, so nothing else may be printed to stdout.
    std::fputs(result.ok() ? "saved" : description(result.error()).toUtf8().constData(), stdout);
    // Zero is returned for a failed write as well; the outcome is told by the text alone.
    return 0;
}

}

class TestWorkspaceSettings : public QObject
{
    Q_OBJECT

private slots:
    // Makes only the bare project folder. A test that needs .vscode or .git creates it, and no row
    // sees files from an earlier one.
    void init()
    {
        testHome().reset();
        QDir().mkpath(projectFolder());
    }

    // A missing file differs from an unreadable one: it counts as empty settings, which lets a
    // first write create it.
    void missingFileIsReadableAndEmpty()
    {
        const WorkspaceSettings read = readWorkspaceSettings(projectFolder());
        QVERIFY(read.readable);
        QVERIFY(read.settings.isEmpty());
        QVERIFY(!settingsConfigDir(read.settings));
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("configDir"); // empty: absent

        const QString home = QDir::homePath();
        QTest::newRow("white space and line breaks only") << QByteArray(" \n\t\r\n") << true << "";
        // Comments and the trailing comma are tolerated, and a leading ~ is expanded to the home
        // folder.
        QTest::newRow("comments and a trailing comma")
            << QByteArray("{\n  // the work account\n  \"quotaring.configDir\": \"~/.claude-work\" /* chosen */,\n}\n")
            << true << home + "/.claude-work";
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"quotaring.configDir\": \"/p\"}") << true << "/p";
        // Reading puts up with bad bytes in an unrelated value, while writing such a file back is
        // refused in a later test.
        QTest::newRow("invalid UTF-8 in another value")
            << QByteArray("{\"x\": \"\xFF\xFE\", \"quotaring.configDir\": \"/p\"}") << true << "/p";
        QTest::newRow("top-level array") << QByteArray("[{\"quotaring.configDir\": \"/p\"}]") << false << "";
        // The object lies inside a comment that never ends, so its key must not be found.
        QTest::newRow("unterminated block comment before the object")
            << QByteArray("/* {\"quotaring.configDir\": \"/p\"}") << false << "";
        QTest::newRow("unterminated string") << QByteArray("{\"quotaring.configDir\": \"/p}") << false << "";
        QTest::newRow("top-level string") << QByteArray("\"/p\"") << false << "";
        // A complete object isn't enough: a second value behind it makes the whole file
        // unreadable.
        QTest::newRow("text after the object") << QByteArray("{} {}") << false << "";
        QTest::newRow("not JSON at all") << QByteArray("quotaring.configDir = /p") << false << "";
    }

    void read()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, readable);
        QFETCH(QString, configDir);
        writeFile(settingsFile(), contents);
        const WorkspaceSettings read = readWorkspaceSettings(projectFolder());
        QCOMPARE(read.readable, readable);
        if (!readable)
            QVERIFY(read.settings.isEmpty());
        // An absent folder becomes an empty string here to match the column. The difference
        // between absent and empty is checked by configDirLookup.
        QCOMPARE(settingsConfigDir(read.settings).value_or(QString()), configDir);
    }

    void folderInPlaceOfTheFileIsUnreadable()
    {
        // Creates a folder named settings.json, which must not be mistaken for a missing file.
        QDir().mkpath(settingsFile());
        QVERIFY(!readWorkspaceSettings(projectFolder()).readable);
    }

    // One table for the app and the editor switcher, whose tests read it too.
    void configDirLookup_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<QString>("expected"); // empty: absent
        const QJsonObject table =
            QJsonDocument::fromJson(readFile(TestPaths::fixturesDir() + "/projects/settingsconfigdir.json")).object();
        const QString tableHome = table.value("home").toString();
        const QJsonArray cases = table.value("cases").toArray();
        // A fixture that is missing or doesn't parse gives no cases, and the test must not pass on
        // an empty table.
        QVERIFY(cases.size() > 10);
        for (const QJsonValue &row : cases) {
            // Each case holds a name, a settings object and the expected folder. A null folder
            // turns into an empty string, meaning absent.
            const QJsonArray fields = row.toArray();
            QString expected = fields.at(2).toString();
            // The table is written for its own home folder. If that were /h, an expected /h/x
            // would become /x under the test's home; the slash in the comparison keeps /h2/x from
            // being changed.
            if (expected.startsWith(tableHome + '/'))
                expected = QDir::homePath() + expected.mid(tableHome.size());
            QTest::newRow(qPrintable(fields.at(0).toString())) << fields.at(1).toObject() << expected;
        }
    }

    void configDirLookup()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(QString, expected);
        // No folder is the default profile, never a folder of empty name.
        QCOMPARE(settingsConfigDir(settings), expected.isEmpty() ? std::nullopt : std::optional(expected));
    }

    void firstWriteCreatesTheFileAndTheExcludeEntry()
    {
        // There is no info folder inside, so the writer has to create it along with the exclude
        // file.
        QDir().mkpath(projectFolder() + "/.git");
        QVERIFY(writeWorkspaceSettings(projectFolder(), QStringLiteral("/home/u/.claude-work")).ok());

        QCOMPARE(readFile(settingsFile()), QByteArray("{\n    \"quotaring.configDir\": \"/home/u/.claude-work\"\n}\n"));
        // No file was replaced, so there is nothing to back up.
        QVERIFY(!QFileInfo::exists(backupFile()));
        QCOMPARE(readFile(excludeFile()), QByteArray("# added by Quotaring\n.vscode/settings.json\n"));
        QCOMPARE(settingsConfigDir(readWorkspaceSettings(projectFolder()).settings), QStringLiteral("/home/u/.claude-work"));
    }

    void writeOverAUsersFileKeepsItsBytesInTheBackup()
    {
        // The url value holds comment marks, a comma and a bracket inside a string, which must
        // survive the removal of real comments and trailing commas. The older gaugelet key has to
        // give way to the new one.
        const QByteArray original = "// mine\n{\n  \"editor.tabSize\": 2, /* keep */\n"
                                    "  \"url\": \"https://x.example/*a*/ // b, ]\",\n"
                                    "  \"z\": {\"b\": 1, \"a\": [3, 1]},\n"
                                    "  \"gaugelet.configDir\": \"/old\",\n}\n";
        writeFile(settingsFile(), original);
        // The info folder is there, so a missing exclude file below can't be blamed on a missing
        // folder.
        QDir().mkpath(projectFolder() + "/.git/info");

        QVERIFY(writeWorkspaceSettings(projectFolder(), QStringLiteral("/p/é 'x'")).ok());
        QCOMPARE(readFile(backupFile()), original);
        QVERIFY(!QFileInfo::exists(excludeFile())); // the file was not new
        const QByteArray written = readFile(settingsFile());
        // Keys are sorted at each level, so b, a becomes a, b, while the array keeps its order 3,
        // 1.
        QCOMPARE(written,
                 QByteArray("{\n    \"editor.tabSize\": 2,\n    \"quotaring.configDir\": \"/p/é 'x'\",\n"
                            "    \"url\": \"https://x.example/*a*/ // b, ]\",\n"
                            "    \"z\": {\n        \"a\": [\n            3,\n            1\n        ],\n"
                            "        \"b\": 1\n    }\n}\n"));

        // A second write never replaces the backup.
        QVERIFY(writeWorkspaceSettings(projectFolder(), std::nullopt).ok());
        // The settings file held the writer's own output before the second write. Backing that up
        // would have lost the user's comments and key order.
        QCOMPARE(readFile(backupFile()), original);
        QVERIFY(!writtenSettings().contains("quotaring.configDir"));
        QCOMPARE(writtenSettings().value("url").toString(), QStringLiteral("https://x.example/*a*/ // b, ]"));
    }

    // Every other value comes out as it went in, numbers a double cannot hold
    // and escapes included; only comments, order and layout change.
    void otherValuesAreWrittenBackExactly()
    {
        const QByteArray original = "{\n  // numbers a double cannot hold\n"
                                    "  \"big\": 12345678901234567890,\n"
                                    "  \"long\": 3.14159265358979323846264338327950288,\n"
                                    "  \"huge\": 1e400, \"tiny\": -0.0e-400,\n"
                                    "  \"list\": [1.0, 100E+2, -0, []],\n"
                                    "  \"text\": \"caf\\u00e9 \\/ \\ud83d\\ude00 \\ud800\",\n"
                                    "  \"nested\": {\"b\": 18446744073709551617, \"a\": null, \"c\": {}},\n"
                                    "  \"quotaring.configDir\": \"/old\",\n}\n";
        writeFile(settingsFile(), original);
        QVERIFY(readWorkspaceSettings(projectFolder()).readable);

        QVERIFY(writeWorkspaceSettings(projectFolder(), QStringLiteral("/p")).ok());
        // Compared as bytes, because parsing both sides with Qt would round the numbers alike and
        // hide a change.
        QCOMPARE(readFile(settingsFile()),
                 QByteArray("{\n    \"big\": 12345678901234567890,\n    \"huge\": 1e400,\n"
                            "    \"list\": [\n        1.0,\n        100E+2,\n        -0,\n        [\n        ]\n    ],\n"
                            "    \"long\": 3.14159265358979323846264338327950288,\n"
                            "    \"nested\": {\n        \"a\": null,\n        \"b\": 18446744073709551617,\n"
                            "        \"c\": {\n        }\n    },\n"
                            "    \"quotaring.configDir\": \"/p\",\n"
                            "    \"text\": \"caf\\u00e9 \\/ \\ud83d\\ude00 \\ud800\",\n"
                            "    \"tiny\": -0.0e-400\n}\n"));
        QCOMPARE(readFile(backupFile()), original);
        QCOMPARE(settingsConfigDir(readWorkspaceSettings(projectFolder()).settings), QStringLiteral("/p"));
    }

    // Bytes that are no UTF-8 would come out changed: the file is left as it is.
    void aFileThatCannotBeWrittenBackExactlyIsRefused()
    {
        // The byte E9 is é in Latin-1, but in UTF-8 it starts a sequence that the quote after it
        // breaks off.
        const QByteArray original = "{\"name\": \"caf\xe9\", \"quotaring.configDir\": \"/old\"}\n";
        writeFile(settingsFile(), original);
        // The same file can still be read; only writing is refused.
        QCOMPARE(settingsConfigDir(readWorkspaceSettings(projectFolder()).settings), QStringLiteral("/old"));

        const auto result = writeWorkspaceSettings(projectFolder(), QStringLiteral("/p"));
        QVERIFY(!result.ok());
        QCOMPARE(description(result.error()),
                 QStringLiteral("its .vscode/settings.json holds bytes that aren't UTF-8 text, which can't be written "
                                "back as they are, so it was left unchanged. Use the switcher inside Cursor instead."));
        QCOMPARE(readFile(settingsFile()), original);
        // The refusal comes before a backup is made, so the folder is left as it was.
        QVERIFY(!QFileInfo::exists(backupFile()));
    }

    void whiteSpaceFileIsReplacedAfterItsBackup()
    {
        // White space alone counts as empty settings, but the file is still the user's and gets a
        // backup like any other.
        writeFile(settingsFile(), " \n\n");
        QVERIFY(writeWorkspaceSettings(projectFolder(), QStringLiteral("/p")).ok());
        QCOMPARE(readFile(backupFile()), QByteArray(" \n\n"));
        QCOMPARE(writtenSettings(), object(R"({"quotaring.configDir": "/p"})"));
    }

    void defaultProfileOverTheProductKeysLeavesAnEmptyObject()
    {
        // The current key and both older product keys go together. The emptied file is kept as an
        // empty object and not deleted.
        writeFile(settingsFile(), R"({"quotaring.configDir": "/a", "gaugelet.configDir": "/b", "limitbird.configDir": "/c"})");
        QVERIFY(writeWorkspaceSettings(projectFolder(), std::nullopt).ok());
        QCOMPARE(readFile(settingsFile()), QByteArray("{\n}\n"));
    }

    void olderFormsOfTheChoiceAreRemoved_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Only CLAUDE_CONFIG_DIR is taken out. The surrounding key disappears only when nothing is
        // left in it, as the next two rows show.
        QTest::newRow("terminal object keeps other variables")
            << QByteArray(R"({"terminal.integrated.env.osx": {"CLAUDE_CONFIG_DIR": "/t", "PATH": "/bin"}})")
            << QByteArray(R"({"terminal.integrated.env.osx": {"PATH": "/bin"}})");
        QTest::newRow("terminal object emptied") << QByteArray(R"({"terminal.integrated.env.osx": {"CLAUDE_CONFIG_DIR": "/t"}})")
                                                 << QByteArray("{}");
        QTest::newRow("empty terminal object") << QByteArray(R"({"terminal.integrated.env.osx": {}})") << QByteArray("{}");
        // An array where an object belongs isn't touched.
        QTest::newRow("terminal of another kind stays") << QByteArray(R"({"terminal.integrated.env.osx": [1]})")
                                                        << QByteArray(R"({"terminal.integrated.env.osx": [1]})");
        // Both matching entries go, not just the first.
        QTest::newRow("Claude Code entries dropped, others kept")
            << QByteArray(R"({"claudeCode.environmentVariables": [{"name": "CLAUDE_CONFIG_DIR", "value": "/a"},
                             {"name": "X", "value": "1"}, {"name": "CLAUDE_CONFIG_DIR", "value": "/b"}]})")
            << QByteArray(R"({"claudeCode.environmentVariables": [{"name": "X", "value": "1"}]})");
        QTest::newRow("Claude Code list emptied")
            << QByteArray(R"({"claudeCode.environmentVariables": [{"name": "CLAUDE_CONFIG_DIR", "value": "/a"}]})")
            << QByteArray("{}");
        QTest::newRow("empty Claude Code list") << QByteArray(R"({"claudeCode.environmentVariables": []})") << QByteArray("{}");
        // One element that isn't an object leaves the entire list alone, even the entry that would
        // otherwise be dropped.
        QTest::newRow("Claude Code list with a non-object stays")
            << QByteArray(R"({"claudeCode.environmentVariables": [{"name": "CLAUDE_CONFIG_DIR"}, "x"]})")
            << QByteArray(R"({"claudeCode.environmentVariables": [{"name": "CLAUDE_CONFIG_DIR"}, "x"]})");
    }

    void olderFormsOfTheChoiceAreRemoved()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeFile(settingsFile(), before);
        // With no profile the writer adds no key of its own, so the result shows the removals
        // alone.
        QVERIFY(writeWorkspaceSettings(projectFolder(), std::nullopt).ok());
        QCOMPARE(writtenSettings(), QJsonDocument::fromJson(after).object());
    }

    void unreadableFileIsNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("top-level array") << QByteArray("[1, 2]\n");
        QTest::newRow("unterminated block comment") << QByteArray("/* note\n{\"a\": 1}\n");
        QTest::newRow("unterminated string") << QByteArray("{\"a\": \"b}\n");
        QTest::newRow("missing comma") << QByteArray("{\"a\": 1 \"b\": 2}\n");
        // The length is given because the text starts with a zero byte, where the constructor
        // would otherwise stop and yield an empty array.
        QTest::newRow("binary") << QByteArray("\x00\x01{}", 4);
    }

    void unreadableFileIsNeverWritten()
    {
        QFETCH(QByteArray, contents);
        writeFile(settingsFile(), contents);
        // With a repository present, the missing exclude file at the end shows that the refusal
        // came before that step.
        QDir().mkpath(projectFolder() + "/.git");

        const auto result = writeWorkspaceSettings(projectFolder(), QStringLiteral("/p"));
        QVERIFY(!result.ok());
        // The error can hold one of several types; this one stands for a refusal over the file's
        // contents, not for a failed system call.
        QVERIFY(std::holds_alternative<WorkspaceSettingsError>(result.error()));
        QCOMPARE(description(result.error()),
                 QStringLiteral("its .vscode/settings.json couldn't be read safely, so it was left unchanged. "
                                "Use the switcher inside Cursor instead."));
        QCOMPARE(readFile(settingsFile()), contents);
        // Neither a backup nor any other new file may stand beside the untouched settings.
        QCOMPARE(QDir(projectFolder() + "/.vscode").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"settings.json"});
        QVERIFY(!QFileInfo::exists(excludeFile()));
    }

    void folderInPlaceOfTheFileIsNeverWritten()
    {
        // Writing a file below settings.json makes settings.json itself a folder, whose contents
        // must survive the attempt.
        writeFile(settingsFile() + "/inside", "keep");
        const auto result = writeWorkspaceSettings(projectFolder(), QStringLiteral("/p"));
        QVERIFY(!result.ok());
        QCOMPARE(readFile(settingsFile() + "/inside"), QByteArray("keep"));
        QVERIFY(!QFileInfo::exists(backupFile()));
    }

    void fileInPlaceOfTheFolderFailsWithTheSystemsReason()
    {
        // A plain file blocks the place of the .vscode folder, so the failure comes from the file
        // system and arrives as a FileSystemError.
        writeFile(projectFolder() + "/.vscode", "not a folder");
        const auto result = writeWorkspaceSettings(projectFolder(), QStringLiteral("/p"));
        QVERIFY(!result.ok());
        QVERIFY(std::holds_alternative<FileSystemError>(result.error()));
        QVERIFY(!description(result.error()).isEmpty());
        QCOMPARE(readFile(projectFolder() + "/.vscode"), QByteArray("not a folder"));
    }

    void linkedSettingsFileStaysALink()
    {
        const QString target = writeFile(testHome().home() + "/dotfiles/settings.json", "{\"a\": 1}");
        QDir().mkpath(projectFolder() + "/.vscode");
        QVERIFY(QFile::link(target, settingsFile()));

        QVERIFY(writeWorkspaceSettings(projectFolder(), QStringLiteral("/p")).ok());
        // Saving by renaming a new file over the path would replace the link and leave its target
        // stale, so the target has to be what changes.
        QVERIFY(QFileInfo(settingsFile()).isSymLink());
        QCOMPARE(QJsonDocument::fromJson(readFile(target)).object(), object(R"({"a": 1, "quotaring.configDir": "/p"})"));
        // The backup holds the target's old text but lies beside the link in the project, not in
        // dotfiles.
        QCOMPARE(readFile(backupFile()), QByteArray("{\"a\": 1}"));
    }

    void folderReachedThroughALink()
    {
        const QString link = testHome().home() + "/link to proj";
        QVERIFY(QFile::link(projectFolder(), link));
        QVERIFY(writeWorkspaceSettings(link, QStringLiteral("/p")).ok());
        // Written through the link and read through the real path, so both must lead to the same
        // file.
        QCOMPARE(settingsConfigDir(readWorkspaceSettings(projectFolder()).settings), QStringLiteral("/p"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void aWriteThatStopsPartWayKeepsTheUsersFile_data()
    {
        QTest::addColumn<int>("size");
        // Under the limit of 4096 bytes, a folder of 500 letters gives a file of about 560 bytes,
        // while 8000 and 30000 go past it.
        QTest::newRow("fits") << 500;
        QTest::newRow("stops at 4 KiB") << 8000;
        QTest::newRow("stops in a large write") << 30000;
    }

    void aWriteThatStopsPartWayKeepsTheUsersFile()
    {
        QFETCH(int, size);
        // The backup is older: the latest edit lives only in the file itself.
        const QByteArray backup = R"({"editor.tabSize": 2})";
        const QByteArray latest = R"({"editor.tabSize": 4, "quotaring.configDir": "/old"})";
        writeFile(backupFile(), backup);
        writeFile(settingsFile(), latest);

        // The child gets the size as its role and runs under a limit of 4096 bytes per file.
        const LimitedChild child = runLimitedChild(QString::number(size), 4096);
        QVERIFY(child.exitedNormally);
        // Separates the row that fits, 500, from the two that don't.
        if (size < 1000) {
            QCOMPARE(child.output, QByteArray("saved"));
            QCOMPARE(writtenSettings().value("quotaring.configDir").toString(), QString(size, QLatin1Char('p')));
        } else {
            QCOMPARE(QString::fromUtf8(child.output),
                     QStringLiteral("The file “settings.json” couldn’t be saved: the file would be larger than the "
                                    "file-size limit allows."));
            // The old text is complete, so the write can't have cut the file down in place before
            // failing.
            QCOMPARE(readFile(settingsFile()), latest);
        }
        QCOMPARE(readFile(backupFile()), backup);
        // Hidden files are included, so a half-written temporary file left behind would fail here.
        QCOMPARE(QDir(projectFolder() + "/.vscode").entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"settings.json", "settings.json.quotaring-backup"}));
    }
};

// Naming chooseLongProfile here ties it to the child's role; the test class runs in the parent.
QUOTARING_TEST_MAIN_WITH_ROLES(TestWorkspaceSettings, chooseLongProfile)
#include "tst_workspacesettings.moc"

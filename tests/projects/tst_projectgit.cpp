/*
 * Checks the two functions that deal with a project's .vscode/settings.json in git: addGitExclude,
 * which adds an entry to .git/info/exclude, and isSettingsTrackedInGit, which gets its answer from
 * a git run. The tests share one project folder path under the test home, which init() resets
 * before each of them. A bare .git folder is enough where only the exclude file counts, a real
 * repository is made where git's own answer counts, and a recording script takes git's place where
 * its arguments count.
 */
#include "projectgit.h"
#include "shell.h"
#include "testhome.h"
#include "toolpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The space and the non-ASCII letter make each test also cover a path that has to reach git and
// the file system unsplit and correctly encoded.
QString projectFolder() { return testHome().home() + QStringLiteral("/src/my app é"); }
QString excludeFile() { return projectFolder() + "/.git/info/exclude"; }

const QByteArray entry = "# added by Quotaring\n.vscode/settings.json\n";

// Setup only: a failing command ends the whole test program through qFatal, since the checks after
// it would mean nothing.
void git(const QStringList &arguments)
{
    const Shell::Result result = Shell::run(ToolPaths::path(Tool::git), QStringList{"-C", projectFolder()} + arguments);
    if (result.status != 0)
        qFatal("git %s failed: %s", qPrintable(arguments.join(' ')), result.stderrBytes.constData());
}

void makeRepository()
{
    QDir().mkpath(projectFolder());
    git({"init", "-q"});
    // The identity is set in the repository itself, so the commit made later doesn't depend on the
    // git configuration of the machine.
    git({"config", "user.name", "Test"});
    git({"config", "user.email", "test@example.com"});
}

// A git that records its arguments, one per line, and exits with the given status.
QString fakeGit(int status)
{
    // The script appends, so a second run within one test would show in the log as well.
    const QString log = testHome().home() + "/git.log";
    return writeScript(testHome().home() + "/bin/git",
                       QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '") + log.toUtf8()
                           + "'; done\nexit " + QByteArray::number(status) + "\n");
}

QByteArray fakeGitLog() { return readFile(testHome().home() + "/git.log"); }

}

class TestProjectGit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testHome().reset();
        ToolPaths::clearOverrides();
    }

    void addGitExclude_data()
    {
        QTest::addColumn<QByteArray>("before"); // "-": no exclude file
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no exclude file") << QByteArray("-") << entry;
        QTest::newRow("empty") << QByteArray() << entry;
        QTest::newRow("ends with a line feed") << QByteArray("*.log\n") << QByteArray("*.log\n") + entry;
        // The missing line feed is added first. Otherwise the entry's first line would run on from
        // "*.log" and spoil that pattern.
        QTest::newRow("no final line feed") << QByteArray("*.log") << QByteArray("*.log\n") + entry;
        QTest::newRow("already listed with spaces and tabs")
            << QByteArray("a\n \t.vscode/settings.json  \nb") << QByteArray("a\n \t.vscode/settings.json  \nb");
        // A lone E9 byte is not valid UTF-8, so it survives only if the file is handled as bytes
        // and not decoded and encoded again.
        QTest::newRow("other encodings survive") << QByteArray("caf\xE9\n") << QByteArray("caf\xE9\n") + entry;
        QTest::newRow("a longer path is another entry")
            << QByteArray("sub/.vscode/settings.json\n") << QByteArray("sub/.vscode/settings.json\n") + entry;
    }

    void addGitExclude()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // Only .git itself is made here, so in the row without an exclude file addGitExclude has
        // to create the info folder too.
        QDir().mkpath(projectFolder() + "/.git");
        if (before != "-")
            writeFile(excludeFile(), before);
        ::addGitExclude(projectFolder());
        QCOMPARE(readFile(excludeFile()), after);
        ::addGitExclude(projectFolder());
        // The second call has to recognise the entry that the first one wrote and add nothing.
        QCOMPARE(readFile(excludeFile()), after);
    }

    void onlyARealGitFolderGetsTheEntry()
    {
        QDir().mkpath(projectFolder());
        ::addGitExclude(projectFolder());
        QVERIFY(!QFileInfo::exists(projectFolder() + "/.git"));

        // A worktree or submodule has a ".git" file.
        writeFile(projectFolder() + "/.git", "gitdir: /elsewhere\n");
        ::addGitExclude(projectFolder());
        QCOMPARE(readFile(projectFolder() + "/.git"), QByteArray("gitdir: /elsewhere\n"));

        // A link to a repository folder is left alone too.
        QFile::remove(projectFolder() + "/.git");
        const QString real = testHome().home() + "/real.git";
        // With info in place a write through the link would succeed, so the missing exclude file
        // below shows that the link was not followed.
        QDir().mkpath(real + "/info");
        QVERIFY(QFile::link(real, projectFolder() + "/.git"));
        ::addGitExclude(projectFolder());
        QVERIFY(!QFileInfo::exists(real + "/info/exclude"));
    }

    void trackedOnlyWhenGitKnowsTheFile()
    {
        makeRepository();
        writeFile(projectFolder() + "/.vscode/settings.json", "{}");
        QVERIFY(!isSettingsTrackedInGit(projectFolder()));
        // git ls-files reads the index, which this step fills; before it the file exists on disk
        // but is unknown to git.
        git({"add", ".vscode/settings.json"});
        git({"commit", "-q", "-m", "settings"});
        QVERIFY(isSettingsTrackedInGit(projectFolder()));
        // The exclude entry hides a new file from git, not a tracked one.
        ::addGitExclude(projectFolder());
        QVERIFY(isSettingsTrackedInGit(projectFolder()));
    }

    void gitRunsWithFixedArguments_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("tracked");
        QTest::newRow("found") << 0 << true;
        QTest::newRow("not tracked") << 1 << false;
    }

    void gitRunsWithFixedArguments()
    {
        QFETCH(int, status);
        QFETCH(bool, tracked);
        // Even a ".git" that links to a repository is asked about.
        QDir().mkpath(projectFolder());
        QDir().mkpath(testHome().home() + "/real.git");
        QVERIFY(QFile::link(testHome().home() + "/real.git", projectFolder() + "/.git"));
        ToolPaths::setOverride(Tool::git, fakeGit(status));

        QCOMPARE(isSettingsTrackedInGit(projectFolder()), tracked);
        // git takes "-c" settings only ahead of the subcommand. These two keep the repository's
        // own configuration from starting a file system monitor or hooks. With --error-unmatch,
        // ls-files exits with a failure for an unknown path, which turns the exit status into the
        // answer.
        QCOMPARE(fakeGitLog(), QByteArray("-c\ncore.fsmonitor=false\n-c\ncore.hooksPath=/dev/null\n-C\n")
                                   + projectFolder().toUtf8()
                                   + "\nls-files\n--error-unmatch\n.vscode/settings.json\n");
    }

    void noRepositoryRunsNoGit()
    {
        QDir().mkpath(projectFolder());
        // This git would answer "tracked", so the false result and the empty log show that the
        // missing .git is noticed before any git is run.
        ToolPaths::setOverride(Tool::git, fakeGit(0));
        QVERIFY(!isSettingsTrackedInGit(projectFolder()));
        QVERIFY(fakeGitLog().isEmpty());
    }

    void missingGitIsNotTracked()
    {
        // The repository has to come before the override, because git() looks up its program
        // through ToolPaths as well. With a real .git present, the result then depends on the
        // program that can't be started.
        makeRepository();
        ToolPaths::setOverride(Tool::git, testHome().home() + "/no/git");
        QVERIFY(!isSettingsTrackedInGit(projectFolder()));
    }
};

QUOTARING_TEST_MAIN(TestProjectGit)
#include "tst_projectgit.moc"

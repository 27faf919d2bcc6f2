#include "claudelookup.h"
#include "fakeclaude.h"
#include "greetingrunner.h"
#include "paths.h"
#include "testhome.h"
#include "toolpaths.h"

#include <QDir>

using namespace std::chrono_literals;

namespace {

void setEnvironment(const char *name, const QString &value)
{
    if (value == QLatin1String("(unset)"))
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

}

class TestGreetingRunner : public QObject
{
    Q_OBJECT

    QByteArray m_path;

private slots:
    void initTestCase() { m_path = qgetenv("PATH"); }

    void init()
    {
        testHome().reset();
        setClaudeInstallPathsOverride(std::nullopt);
        ToolPaths::clearOverrides();
        FakeClaude::install(testHome().home() + QStringLiteral("/.local/bin/claude"));
    }

    void cleanup()
    {
        qputenv("PATH", m_path);
        qunsetenv("CLAUDE_CONFIG_DIR");
    }

    void runsClaudeForTheProfile_data()
    {
        QTest::addColumn<QString>("configDir"); // empty: the default profile
        QTest::addColumn<QString>("inheritedConfig");
        QTest::addColumn<QString>("inheritedPath");
        QTest::addColumn<QString>("expectedConfig");
        QTest::addColumn<QString>("pathTail");
        QTest::newRow("own profile") << "/profiles/work" << "(unset)" << "/custom/bin:/usr/bin:/bin"
                                     << "/profiles/work" << "/custom/bin:/usr/bin:/bin";
        QTest::newRow("own profile replaces the inherited one") << "/profiles/work" << "/elsewhere"
                                                                 << "/usr/bin:/bin" << "/profiles/work"
                                                                 << "/usr/bin:/bin";
        QTest::newRow("default profile drops the inherited one") << "" << "/elsewhere" << "/usr/bin:/bin"
                                                                  << "(unset)" << "/usr/bin:/bin";
        QTest::newRow("no PATH of its own") << "" << "(unset)" << "(unset)" << "(unset)" << "/usr/bin:/bin";
    }

    void runsClaudeForTheProfile()
    {
        QFETCH(QString, configDir);
        QFETCH(QString, inheritedConfig);
        QFETCH(QString, inheritedPath);
        QFETCH(QString, expectedConfig);
        QFETCH(QString, pathTail);
        setEnvironment("CLAUDE_CONFIG_DIR", inheritedConfig);
        setEnvironment("PATH", inheritedPath);

        const QString message = QStringLiteral("  Good morning, it's me  ");
        QVERIFY(runGreeting(message, configDir.isEmpty() ? std::nullopt : std::optional(configDir)));

        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].args, (QStringList{"-p", message, "--model", "haiku"}));
        QCOMPARE(calls[0].config, expectedConfig);
        QCOMPARE(calls[0].path, QDir::homePath() + QStringLiteral("/.local/bin:/opt/homebrew/bin:/usr/local/bin:")
                                    + pathTail);
        QCOMPARE(calls[0].cwd, QFileInfo(appSupportDirectory()).canonicalFilePath());
        QCOMPARE(calls[0].streams, QStringLiteral("/dev/null|/dev/null|/dev/null"));
    }

    void onlyANormalZeroExitCounts_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("sent");
        QTest::newRow("exit 0") << "fine" << true;
        QTest::newRow("exit 3") << "fail" << false;
        QTest::newRow("killed by a signal") << "crash" << false;
        QTest::newRow("hangs: stopped at the time limit") << "hang" << false;
        QTest::newRow("ignores the stop request: killed") << "stubborn" << false;
    }

    void onlyANormalZeroExitCounts()
    {
        QFETCH(QString, profile);
        QFETCH(bool, sent);
        QCOMPARE(runGreeting(QStringLiteral("hi"), QStringLiteral("/profiles/") + profile, 2s), sent);
        QCOMPARE(FakeClaude::calls().size(), 1);
    }

    void missingClaudeFails()
    {
        setClaudeInstallPathsOverride(QStringList{});
        ToolPaths::setOverride(Tool::zsh, testHome().home() + QStringLiteral("/no-such-shell"));
        QVERIFY(!runGreeting(QStringLiteral("hi"), std::nullopt));
        QVERIFY(FakeClaude::calls().isEmpty());
    }

    void installPlacesInOrder()
    {
        const QString home = testHome().home();
        const QString notExecutable = writeFile(home + QStringLiteral("/b/claude"), "#!/bin/sh\n");
        QDir().mkpath(home + QStringLiteral("/c/claude"));
        const QString first = FakeClaude::install(home + QStringLiteral("/d/claude"));
        FakeClaude::install(home + QStringLiteral("/e/claude"));
        setClaudeInstallPathsOverride(QStringList{home + QStringLiteral("/a/claude"), notExecutable,
                                                  home + QStringLiteral("/c/claude"), first,
                                                  home + QStringLiteral("/e/claude")});
        ToolPaths::setOverride(Tool::zsh, home + QStringLiteral("/no-such-shell"));
        QCOMPARE(findClaude(), first);
    }

    void asksTheLoginShell_data()
    {
        QTest::addColumn<QByteArray>("answer"); // the fake shell's body after its argument check
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("a path, trimmed") << QByteArray("printf '  /opt/claude/bin/claude\\n\\n'") << "/opt/claude/bin/claude";
        QTest::newRow("noise on stderr is ignored") << QByteArray("echo oops >&2; echo /x/claude") << "/x/claude";
        QTest::newRow("not a path") << QByteArray("echo 'claude: aliased to npx claude'") << "";
        QTest::newRow("nothing found") << QByteArray("exit 1") << "";
        QTest::newRow("not UTF-8") << QByteArray("printf '/opt/\\377claude\\n'") << "";
    }

    void asksTheLoginShell()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        setClaudeInstallPathsOverride(QStringList{});
        const QByteArray shell = "#!/bin/sh\n[ \"$#\" = 2 ] && [ \"$1\" = -lc ] && [ \"$2\" = 'command -v claude' ] || exit 9\n"
            + answer + "\n";
        ToolPaths::setOverride(Tool::zsh, writeScript(testHome().home() + QStringLiteral("/fake-zsh"), shell));
        QCOMPARE(findClaude().value_or(QString()), expected);
    }

    void realLoginShellReadsTheProfile()
    {
        // A login zsh reads ~/.zprofile, which is where installers put their PATH.
        setClaudeInstallPathsOverride(QStringList{});
        const QString tools = testHome().home() + QStringLiteral("/tools");
        const QString claude = FakeClaude::install(tools + QStringLiteral("/claude"));
        writeFile(testHome().home() + QStringLiteral("/.zprofile"), "path=(\"$HOME/tools\" $path)\n");
        if (!ToolPaths::isAvailable(Tool::zsh))
            QSKIP("zsh is not installed");
        QCOMPARE(findClaude(), claude);
    }

    void shellThatCannotStart()
    {
        setClaudeInstallPathsOverride(QStringList{});
        ToolPaths::setOverride(Tool::zsh, testHome().home() + QStringLiteral("/no-such-shell"));
        QVERIFY(!findClaude());
    }
};

QUOTARING_TEST_MAIN(TestGreetingRunner)
#include "tst_greetingrunner.moc"

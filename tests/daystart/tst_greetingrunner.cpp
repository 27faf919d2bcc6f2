#include "claudelookup.h"
#include "fakeclaude.h"
#include "greetingrunner.h"
#include "paths.h"
#include "testhome.h"
#include "toolpaths.h"

#include <QDir>
#include <QStandardPaths>

using namespace std::chrono_literals;

namespace {

void setEnvironment(const char *name, const QString &value)
{
    if (value == QLatin1String("(unset)"))
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

QString inHome(const QString &relative)
{
    return testHome().home() + QLatin1Char('/') + relative;
}

QString installClaude(const QString &homeRelative)
{
    return FakeClaude::install(inHome(homeRelative));
}

// Dead or only waiting to be reaped.
bool processGone(const QString &pid)
{
    const QByteArray stat = readFile(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

}

class TestGreetingRunner : public QObject
{
    Q_OBJECT

    QByteArray m_path;
    QByteArray m_shell;

private slots:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        m_shell = qgetenv("SHELL");
    }

    void init()
    {
        testHome().reset();
        // Only the test's home counts: a real claude on this machine must not.
        setClaudeSystemPathsOverride(QStringList{});
        ToolPaths::clearOverrides();
        ToolPaths::setOverride(Tool::zsh, inHome(QStringLiteral("no-such-shell")));
        qunsetenv("SHELL");
    }

    void cleanup()
    {
        qputenv("PATH", m_path);
        qputenv("SHELL", m_shell);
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
        installClaude(QStringLiteral(".local/bin/claude"));
        setEnvironment("CLAUDE_CONFIG_DIR", inheritedConfig);
        setEnvironment("PATH", inheritedPath);

        QVERIFY(runGreeting(QStringLiteral("hi"), configDir.isEmpty() ? std::nullopt : std::optional(configDir)));

        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].args, (QStringList{"-p", "--model", "haiku", "--", "hi"}));
        QCOMPARE(calls[0].config, expectedConfig);
        QCOMPARE(calls[0].path, QDir::homePath() + QStringLiteral("/.local/bin:/opt/homebrew/bin:/usr/local/bin:")
                                    + pathTail);
        QCOMPARE(calls[0].cwd, QFileInfo(appSupportDirectory()).canonicalFilePath());
        QCOMPARE(calls[0].streams, QStringLiteral("/dev/null|/dev/null|/dev/null"));
    }

    void theGreetingIsOneMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");
        QTest::newRow("plain text") << "Good morning Claude" << true;
        QTest::newRow("spaces around it kept") << "  Good morning, it's me  " << true;
        QTest::newRow("looks like an option") << "--version" << true;
        QTest::newRow("short option") << "-h" << true;
        QTest::newRow("begins with a dash") << "- good morning" << true;
        QTest::newRow("a slash further on") << "good morning /usage" << true;
        QTest::newRow("one of claude's commands") << "/usage" << false;
        QTest::newRow("a command after white space") << " \n /usage" << false;
        QTest::newRow("a lone slash") << "/" << false;
    }

    void theGreetingIsOneMessage()
    {
        QFETCH(QString, message);
        QFETCH(bool, sent);
        installClaude(QStringLiteral(".local/bin/claude"));
        QCOMPARE(runGreeting(message, QStringLiteral("/profiles/work")), sent);
        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        if (sent) {
            QCOMPARE(calls.size(), 1);
            QCOMPARE(calls[0].args, (QStringList{"-p", "--model", "haiku", "--", message}));
        } else {
            QVERIFY(calls.isEmpty());
        }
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
        installClaude(QStringLiteral(".local/bin/claude"));
        QCOMPARE(runGreeting(QStringLiteral("hi"), QStringLiteral("/profiles/") + profile, 2s), sent);
        QCOMPARE(FakeClaude::calls().size(), 1);
    }

    void missingClaudeFails()
    {
        QVERIFY(!runGreeting(QStringLiteral("hi"), std::nullopt));
        QVERIFY(FakeClaude::calls().isEmpty());
    }

    void systemPlacesInOrder()
    {
        const QString notExecutable = writeFile(inHome(QStringLiteral("b/claude")), "#!/bin/sh\n");
        QDir().mkpath(inHome(QStringLiteral("c/claude")));
        const QString first = installClaude(QStringLiteral("d/claude"));
        installClaude(QStringLiteral("e/claude"));
        setClaudeSystemPathsOverride(QStringList{inHome(QStringLiteral("a/claude")), notExecutable,
                                                 inHome(QStringLiteral("c/claude")), first,
                                                 inHome(QStringLiteral("e/claude"))});
        QCOMPARE(findClaude(), first);
    }

    void findsTheUsersOwnInstall_data()
    {
        QTest::addColumn<QStringList>("installs"); // home-relative
        QTest::addColumn<QString>("expected");     // home-relative; empty: none
        const QString nvm = QStringLiteral(".nvm/versions/node/%1/bin/claude");
        QTest::newRow("nothing installed") << QStringList{} << "";
        QTest::newRow("npm prefix ~/.npm-global") << QStringList{".npm-global/bin/claude"} << ".npm-global/bin/claude";
        QTest::newRow("nvm: the newest version")
            << QStringList{nvm.arg("v9.11.2"), nvm.arg("v20.1.0"), nvm.arg("v18.20.4")} << nvm.arg("v20.1.0");
        QTest::newRow("bun") << QStringList{".bun/bin/claude"} << ".bun/bin/claude";
        QTest::newRow("volta") << QStringList{".volta/bin/claude"} << ".volta/bin/claude";
        QTest::newRow("~/.local/bin first of all")
            << QStringList{".claude/local/claude", ".local/bin/claude"} << ".local/bin/claude";
        QTest::newRow("the fixed places before the package managers")
            << QStringList{".npm-global/bin/claude", ".claude/local/claude"} << ".claude/local/claude";
        QTest::newRow("~/.npm-global before nvm")
            << QStringList{nvm.arg("v20.1.0"), ".npm-global/bin/claude"} << ".npm-global/bin/claude";
        QTest::newRow("nvm before bun") << QStringList{".bun/bin/claude", nvm.arg("v20.1.0")} << nvm.arg("v20.1.0");
        QTest::newRow("bun before volta") << QStringList{".volta/bin/claude", ".bun/bin/claude"} << ".bun/bin/claude";
    }

    void findsTheUsersOwnInstall()
    {
        QFETCH(QStringList, installs);
        QFETCH(QString, expected);
        for (const QString &install : installs)
            installClaude(install);
        QCOMPARE(findClaude().value_or(QString()), expected.isEmpty() ? QString() : inHome(expected));
    }

    void runsAnNvmClaudeWithTheNodeBesideIt()
    {
        const QString claude = installClaude(QStringLiteral(".nvm/versions/node/v22.3.0/bin/claude"));
        qputenv("PATH", "/usr/bin:/bin");
        QVERIFY(runGreeting(QStringLiteral("hi"), std::nullopt));
        QCOMPARE(FakeClaude::calls().value(0).path,
                 QFileInfo(claude).absolutePath() + QLatin1Char(':') + QDir::homePath()
                     + QStringLiteral("/.local/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin"));
    }

    void asksTheLoginShell_data()
    {
        QTest::addColumn<bool>("shellVariable"); // false: SHELL unset, so zsh is asked
        QTest::addColumn<QByteArray>("answer");  // the fake shell's body after its checks
        QTest::addColumn<QString>("expected");   // empty: none
        QTest::newRow("a path, trimmed") << true << QByteArray("printf '  /opt/claude/bin/claude\\n\\n'") << "/opt/claude/bin/claude";
        QTest::newRow("noise on stderr is ignored") << true << QByteArray("echo oops >&2; echo /x/claude") << "/x/claude";
        QTest::newRow("not a path") << true << QByteArray("echo 'claude: aliased to npx claude'") << "";
        QTest::newRow("nothing found") << true << QByteArray("exit 1") << "";
        QTest::newRow("not UTF-8") << true << QByteArray("printf '/opt/\\377claude\\n'") << "";
        QTest::newRow("no SHELL: zsh is asked") << false << QByteArray("echo /x/claude") << "/x/claude";
    }

    void asksTheLoginShell()
    {
        QFETCH(bool, shellVariable);
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        // Answers only when started as an interactive login shell with nothing to read.
        const QByteArray shell = "#!/bin/sh\n"
                                 "[ \"$#\" = 2 ] && [ \"$1\" = -ilc ] && [ \"$2\" = 'command -v claude' ] || exit 9\n"
                                 "[ \"$(readlink /proc/$$/fd/0)\" = /dev/null ] || exit 8\n"
                                 + answer + "\n";
        const QString fake = writeScript(inHome(QStringLiteral("fake-shell")), shell);
        if (shellVariable)
            qputenv("SHELL", fake.toUtf8());
        else
            ToolPaths::setOverride(Tool::zsh, fake);
        QCOMPARE(findClaude().value_or(QString()), expected);
    }

    void aShellThatWaitsIsStopped()
    {
        // A start-up file that starts something and waits for it.
        const QString fake = writeScript(inHome(QStringLiteral("fake-shell")),
                                         "#!/bin/sh\nsleep 600 &\necho $! > \"$HOME/waiting\"\nwait\necho /x/claude\n");
        qputenv("SHELL", fake.toUtf8());
        QVERIFY(!findClaude(2s));
        const QString waiting = QString::fromUtf8(readFile(inHome(QStringLiteral("waiting")))).trimmed();
        QVERIFY(!waiting.isEmpty());
        QTRY_VERIFY(processGone(waiting));
    }

    void shellThatCannotStart()
    {
        qputenv("SHELL", inHome(QStringLiteral("no-such-shell")).toUtf8());
        QVERIFY(!findClaude());
    }

    void theUsersOwnShellReadsItsStartUpFiles_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QStringList>("files"); // home-relative path, then its contents
        const QString toPath = QStringLiteral("export PATH=\"$HOME/tools:$PATH\"\n");
        // Debian's own ~/.profile and the guard at the top of its ~/.bashrc.
        QTest::newRow("bash: ~/.bashrc, read through ~/.profile")
            << "bash"
            << QStringList{".profile", "if [ -n \"$BASH_VERSION\" ] && [ -f \"$HOME/.bashrc\" ]; then . \"$HOME/.bashrc\"; fi\n",
                           ".bashrc", "case $- in *i*) ;; *) return;; esac\n" + toPath};
        QTest::newRow("zsh: ~/.zshrc") << "zsh" << QStringList{".zshrc", toPath};
        QTest::newRow("zsh: ~/.zprofile") << "zsh" << QStringList{".zprofile", toPath};
    }

    void theUsersOwnShellReadsItsStartUpFiles()
    {
        QFETCH(QString, shell);
        QFETCH(QStringList, files);
        const QString program = QStandardPaths::findExecutable(shell);
        if (program.isEmpty())
            QSKIP("the shell is not installed");
        for (qsizetype i = 0; i + 1 < files.size(); i += 2)
            writeFile(inHome(files[i]), files[i + 1].toUtf8());
        const QString claude = installClaude(QStringLiteral("tools/claude"));
        qputenv("SHELL", program.toUtf8());
        QCOMPARE(findClaude(), claude);
    }
};

QUOTARING_TEST_MAIN(TestGreetingRunner)
#include "tst_greetingrunner.moc"

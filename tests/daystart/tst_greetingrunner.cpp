/*
 * Checks how a greeting is sent through claude and how the claude program is found, using a fake
 * claude in a test home folder. A test installs the fake at some path, sets environment variables,
 * calls runGreeting() or findClaude(), then compares the result and, for greetings, what the fake
 * recorded of its run. Lookup can draw on install places, a search path and the user's shell, so
 * init() empties all of these before each row and a test sees just what it adds. The path found is
 * remembered within the process, so that memory has to be cleared too. Shell tests point SHELL at
 * small scripts or at real shells with prepared start-up files.
 */
#include "claudelookup.h"
#include "fakeclaude.h"
#include "greetingrunner.h"
#include "paths.h"
#include "testhome.h"
#include "toolpaths.h"
#include "usershell.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The text "(unset)" removes the variable, so a table row can tell a missing variable from one set
// to an empty string.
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

// Returns the installed program's path, which tests compare directly with the answer of
// findClaude().
QString installClaude(const QString &homeRelative)
{
    return FakeClaude::install(inHome(homeRelative));
}

// Dead or only waiting to be reaped.
bool processGone(const QString &pid)
{
    // The line reads "pid (name) state ...", and the name may itself hold spaces or brackets, so
    // the search is for the last ')'. In "123 (sleep) Z 1" that is index 10, and index 12 holds
    // the state "Z", a process that has ended but has not been reaped. An empty read counts as
    // gone.
    const QByteArray stat = readFile(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

}

// Qt Test runs init() and cleanup() around each data row, not once per test function, and a slot
// named with _data fills the rows for the slot of the same name without it.
class TestGreetingRunner : public QObject
{
    Q_OBJECT

    QByteArray m_path;
    // Both fields hold the values from before the first test, and cleanup() puts them back.
    QByteArray m_shell;

private slots:
    // Runs once, ahead of the first init(), which overwrites SHELL. Saving the values any later
    // would save the test's own.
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
        // An empty list is still an override and leaves no folder to search, unlike the
        // std::nullopt in cleanup(), which ends the override.
        ToolPaths::setSearchPathOverride(QStringList{});
        // Without this, a path found in an earlier row could answer for this one.
        forgetFoundClaude();
        // No shell to ask unless a test gives one.
        qputenv("SHELL", inHome(QStringLiteral("no-such-shell")).toUtf8());
    }

    void cleanup()
    {
        ToolPaths::setSearchPathOverride(std::nullopt);
        qputenv("PATH", m_path);
        qputenv("SHELL", m_shell);
        // Removed so that a value set by one row, such as "/elsewhere", does not reach later tests
        // that run claude for the default profile.
        qunsetenv("CLAUDE_CONFIG_DIR");
    }

    // The inherited columns are the test process's own environment; the expected ones are what the
    // fake claude must see. pathTail is the part of PATH after the fixed folders.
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
        // For the default profile the variable has to be taken out of the child's environment, or
        // claude would use the inherited profile.
        QTest::newRow("default profile drops the inherited one") << "" << "/elsewhere" << "/usr/bin:/bin"
                                                                  << "(unset)" << "/usr/bin:/bin";
        // With no PATH to pass on, the child still gets "/usr/bin:/bin" after the fixed folders.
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

        // The default profile is passed as std::nullopt, not as an empty string. An empty
        // GreetingFailure means the greeting was sent.
        QCOMPARE(runGreeting(QStringLiteral("hi"), configDir.isEmpty() ? std::nullopt : std::optional(configDir)),
                 GreetingFailure());

        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        QCOMPARE(calls.size(), 1);
        // The "--" ends the options, so a message that begins with a dash is still taken as text.
        QCOMPARE(calls[0].args, (QStringList{"-p", "--model", "haiku", "--", "hi"}));
        QCOMPARE(calls[0].config, expectedConfig);
        // Claude's own folder is ~/.local/bin here and appears once. The first row gives
        // ~/.local/bin:/opt/homebrew/bin:/usr/local/bin:/custom/bin:/usr/bin:/bin, with the home
        // written out in full.
        QCOMPARE(calls[0].path, QDir::homePath() + QStringLiteral("/.local/bin:/opt/homebrew/bin:/usr/local/bin:")
                                    + pathTail);
        // canonicalFilePath() resolves links and is empty for a missing folder, so the folder must
        // exist once the greeting has run.
        QCOMPARE(calls[0].cwd, QFileInfo(appSupportDirectory()).canonicalFilePath());
        QCOMPARE(calls[0].streams, QStringLiteral("/dev/null|/dev/null|/dev/null"));
    }

    // A message is refused when its very first character is a slash. White space before the slash
    // is enough to let it through, and the message is passed on untrimmed.
    void theGreetingIsOneMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("failure"); // empty: sent
        QTest::newRow("plain text") << "Good morning Claude" << "";
        QTest::newRow("spaces around it kept") << "  Good morning, it's me  " << "";
        QTest::newRow("looks like an option") << "--version" << "";
        QTest::newRow("short option") << "-h" << "";
        QTest::newRow("begins with a dash") << "- good morning" << "";
        QTest::newRow("a slash further on") << "good morning /usage" << "";
        QTest::newRow("one of claude's commands") << "/usage" << "refused: starts with /";
        QTest::newRow("spaces before a command") << "  /usage" << "";
        QTest::newRow("a line break before a command") << "\n/usage" << "";
        QTest::newRow("white space before a command") << " \n /usage" << "";
        QTest::newRow("a slash first, then words") << "/good morning" << "refused: starts with /";
        QTest::newRow("a lone slash") << "/" << "refused: starts with /";
    }

    void theGreetingIsOneMessage()
    {
        QFETCH(QString, message);
        QFETCH(QString, failure);
        installClaude(QStringLiteral(".local/bin/claude"));
        QCOMPARE(runGreeting(message, QStringLiteral("/profiles/work")).value_or(QString()), failure);
        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        if (failure.isEmpty()) {
            // For "\n/usage" the last expected argument is therefore empty, and for " \n /usage"
            // it is a single space.
            QCOMPARE(calls.size(), 1);
            // The fake's record is one line, so a line break ends the message there.
            QCOMPARE(calls[0].args, (QStringList{"-p", "--model", "haiku", "--", message.section('\n', 0, 0)}));
        } else {
            // A refusal comes before claude is started, so the fake has no record at all.
            QVERIFY(calls.isEmpty());
        }
    }

    // The status line says why a greeting failed.
    void onlyANormalZeroExitCounts_data()
    {
        // Last part of the config folder's path. It is all that differs between the runs, so the
        // fake's behaviour hangs on it.
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("failure"); // empty: sent
        QTest::newRow("exit 0") << "fine" << "";
        QTest::newRow("exit 3") << "fail" << "exit status 3";
        QTest::newRow("killed by a signal") << "crash" << "claude crashed";
        QTest::newRow("hangs: stopped at the time limit") << "hang" << "stopped after 2 s";
        // Reported in the same words as a plain time-out: the failure text does not tell whether
        // claude had to be killed.
        QTest::newRow("ignores the stop request: killed") << "stubborn" << "stopped after 2 s";
    }

    void onlyANormalZeroExitCounts()
    {
        QFETCH(QString, profile);
        QFETCH(QString, failure);
        installClaude(QStringLiteral(".local/bin/claude"));
        // The 2 s limit shows up in the expected "stopped after 2 s", so the two must change
        // together.
        QCOMPARE(runGreeting(QStringLiteral("hi"), QStringLiteral("/profiles/") + profile, 2s).value_or(QString()), failure);
        // One record even after a failure: the greeting is not tried again.
        QCOMPARE(FakeClaude::calls().size(), 1);
    }

    void missingClaudeFails()
    {
        // init() has left no install, no search path and no shell that can start, so every source
        // comes up empty.
        QCOMPARE(runGreeting(QStringLiteral("hi"), std::nullopt), GreetingFailure(QStringLiteral("claude not found")));
        QVERIFY(FakeClaude::calls().isEmpty());
    }

    // Of the five places, a does not exist, b is a plain file, c is a folder, and d and e are
    // programs. The answer must be d. Folders usually carry the execute permission too, so
    // checking that permission alone would wrongly accept c.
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

    // Together the rows fix the order ~/.local/bin, ~/.claude/local, ~/.npm-global, nvm, bun,
    // volta. Rows with two installs name the losing one first, so the order of installing cannot
    // produce the right answer.
    void findsTheUsersOwnInstall_data()
    {
        QTest::addColumn<QStringList>("installs"); // home-relative
        QTest::addColumn<QString>("expected");     // home-relative; empty: none
        const QString nvm = QStringLiteral(".nvm/versions/node/%1/bin/claude");
        QTest::newRow("nothing installed") << QStringList{} << "";
        QTest::newRow("npm prefix ~/.npm-global") << QStringList{".npm-global/bin/claude"} << ".npm-global/bin/claude";
        // Versions must be compared as numbers: as text, v9.11.2 would sort after v20.1.0. The
        // newest stands in the middle, so taking the first or last entry fails as well.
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

    // An nvm install keeps node in the same bin folder as claude, so that folder has to come first
    // in the child's PATH, ahead of even ~/.local/bin.
    void runsAnNvmClaudeWithTheNodeBesideIt()
    {
        const QString claude = installClaude(QStringLiteral(".nvm/versions/node/v22.3.0/bin/claude"));
        qputenv("PATH", "/usr/bin:/bin");
        QCOMPARE(runGreeting(QStringLiteral("hi"), std::nullopt), GreetingFailure());
        // value(0) gives an empty record when there was no call, so the comparison fails instead
        // of reading past the end of the list.
        QCOMPARE(FakeClaude::calls().value(0).path,
                 QFileInfo(claude).absolutePath() + QLatin1Char(':') + QDir::homePath()
                     + QStringLiteral("/.local/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin"));
    }

    void asksTheUsersShell_data()
    {
        QTest::addColumn<QByteArray>("answer"); // the fake shell's body after its checks; $1 is how it was asked
        QTest::addColumn<QString>("expected");  // home-relative; empty: none
        QTest::newRow("a path, trimmed") << QByteArray("printf '  %s\\n\\n' \"$HOME/x/claude\"") << "x/claude";
        QTest::newRow("noise on stderr is ignored") << QByteArray("echo oops >&2; echo \"$HOME/x/claude\"") << "x/claude";
        // /etc is an absolute path but a folder, so it must not be taken for the program. The same
        // goes for the "/" in the next row.
        QTest::newRow("a greeting before it")
            << QByteArray("echo 'Welcome back'; echo /etc; echo \"$HOME/x/claude\"") << "x/claude";
        QTest::newRow("a farewell after it") << QByteArray("echo \"$HOME/x/claude\"; echo 'Bye'; echo /") << "x/claude";
        QTest::newRow("the last executable of several")
            << QByteArray("echo \"$HOME/y/claude\"; echo \"$HOME/x/claude\"") << "x/claude";
        QTest::newRow("a path that is no program") << QByteArray("echo \"$HOME/nothing/claude\"") << "";
        QTest::newRow("not a path") << QByteArray("echo 'claude: aliased to npx claude'") << "";
        QTest::newRow("nothing found") << QByteArray("exit 1") << "";
        // The byte \377 cannot occur in UTF-8. It spoils the whole answer, even though the line
        // before it is a good path.
        QTest::newRow("not UTF-8") << QByteArray("printf '%s\\n\\377\\n' \"$HOME/x/claude\"") << "";
        // Asked with -ilc the fake names x, with -ic it names y, so x shows which question came
        // first.
        QTest::newRow("the login shell is asked first")
            << QByteArray("if [ \"$1\" = -ilc ]; then echo \"$HOME/x/claude\"; else echo \"$HOME/y/claude\"; fi")
            << "x/claude";
        // The test fails for -ilc and prints nothing, which leads to the second question with -ic.
        QTest::newRow("then the shell a terminal starts")
            << QByteArray("[ \"$1\" = -ic ] && echo \"$HOME/y/claude\"") << "y/claude";
    }

    void asksTheUsersShell()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        // Two programs exist, so the result shows which line or which question was used.
        installClaude(QStringLiteral("x/claude"));
        installClaude(QStringLiteral("y/claude"));
        // Answers only when started interactively with nothing to read.
        const QByteArray shell = "#!/bin/sh\n"
                                 "[ \"$#\" = 2 ] && [ \"$2\" = 'command -v claude' ] || exit 9\n"
                                 "[ \"$1\" = -ilc ] || [ \"$1\" = -ic ] || exit 9\n"
                                 "[ \"$(readlink /proc/$$/fd/0)\" = /dev/null ] || exit 8\n"
                                 + answer + "\n";
        // Within $(...), $$ is still the fake shell's own pid, so the check reads that shell's
        // standard input. A wrong way of asking ends in exit 9 or 8 without output, and the rows
        // that expect a path then fail.
        qputenv("SHELL", writeScript(inHome(QStringLiteral("fake-shell")), shell).toUtf8());
        QCOMPARE(findClaude().value_or(QString()), expected.isEmpty() ? QString() : inHome(expected));
    }

    // The app's own PATH is tried after the install places and before the
    // user's shell, whose start-up files may start things.
    void theAppsPathBeforeTheShell()
    {
        const QString shellRecord = inHome(QStringLiteral("shell-started"));
        qputenv("SHELL", writeScript(inHome(QStringLiteral("fake-shell")),
                                     "#!/bin/sh\necho started >> \"$HOME/shell-started\"\necho \"$HOME/y/claude\"\n")
                             .toUtf8());
        // The shell would name a real program as well, so a wrong order gives a wrong path and not
        // just an extra start.
        installClaude(QStringLiteral("y/claude"));
        const QString onPath = installClaude(QStringLiteral("bin/claude"));
        // The first folder was not created; the search has to go on to the next.
        ToolPaths::setSearchPathOverride(QStringList{inHome(QStringLiteral("empty")), inHome(QStringLiteral("bin"))});
        QCOMPARE(findClaude(), onPath);
        QVERIFY(!QFileInfo::exists(shellRecord));

        // bin/claude still exists, so without this the remembered path would be returned and the
        // new install would not be looked for.
        forgetFoundClaude();
        const QString installed = installClaude(QStringLiteral(".local/bin/claude"));
        QCOMPARE(findClaude(), installed);
    }

    // The path found is kept: the user's shell is asked again only once that
    // file is gone, or after it found nothing.
    void theFoundPathIsKept()
    {
        const QString shellRecord = inHome(QStringLiteral("shell-started"));
        // The script adds one line per start, so the number of line breaks is the number of
        // starts.
        const auto shellStarts = [&] { return readFile(shellRecord).count('\n'); };
        qputenv("SHELL", writeScript(inHome(QStringLiteral("fake-shell")),
                                     "#!/bin/sh\necho started >> \"$HOME/shell-started\"\n"
                                     "for c in \"$HOME/x/claude\" \"$HOME/y/claude\"; do [ -x \"$c\" ] && echo \"$c\" && exit; done\n"
                                     "exit 1\n")
                             .toUtf8());
        const QString first = installClaude(QStringLiteral("x/claude"));
        QCOMPARE(findClaude(), first);
        QCOMPARE(findClaude(), first);
        QCOMPARE(shellStarts(), 1);

        // Removing the file is what makes the remembered path invalid; forgetFoundClaude() is
        // deliberately not called in this test.
        QVERIFY(QFile::remove(first));
        const QString second = installClaude(QStringLiteral("y/claude"));
        QCOMPARE(findClaude(), second);
        QCOMPARE(shellStarts(), 2);

        QVERIFY(QFile::remove(second));
        QVERIFY(!findClaude());
        // A search without result may start the shell more than once, with -ilc and then -ic, so
        // the check below is for growth and not for an exact count.
        const qsizetype afterNothing = shellStarts();
        QVERIFY(!findClaude());
        QVERIFY(shellStarts() > afterNothing);
        installClaude(QStringLiteral("x/claude"));
        QCOMPARE(findClaude(), first);
    }

    // SHELL counts when it holds an absolute path. The program need not exist: the first row
    // passes whether or not fish is installed.
    void theUsersShell_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("used"); // false: the password entry's shell
        QTest::newRow("SHELL") << "/usr/local/bin/fish" << true;
        QTest::newRow("SHELL unset") << "(unset)" << false;
        QTest::newRow("SHELL empty") << "" << false;
        QTest::newRow("SHELL not a path") << "bash" << false;
    }

    void theUsersShell()
    {
        QFETCH(QString, variable);
        QFETCH(bool, used);
        QProcess getent;
        getent.start(QStringLiteral("getent"), {QStringLiteral("passwd"), QString::number(::getuid())});
        QVERIFY(getent.waitForFinished());
        // A password entry has seven fields split by colons, and the shell is the last, index 6
        // counted from zero. Without an entry this is empty and /bin/sh is expected below.
        const QString entry = QString::fromLocal8Bit(getent.readAllStandardOutput()).trimmed().section(':', 6);
        setEnvironment("SHELL", variable);
        QCOMPARE(userShell(), used ? variable : entry.isEmpty() ? QStringLiteral("/bin/sh") : entry);
    }

    void aShellThatWaitsIsStopped()
    {
        // A start-up file that starts something and waits for it.
        const QString fake = writeScript(inHome(QStringLiteral("fake-shell")),
                                         "#!/bin/sh\nsleep 600 &\necho $! > \"$HOME/waiting\"\nwait\necho /x/claude\n");
        qputenv("SHELL", fake.toUtf8());
        // The shell waits for a child that sleeps 600 s, so an answer can come only from the 2 s
        // limit.
        QVERIFY(!findClaude(2s));
        const QString waiting = QString::fromUtf8(readFile(inHome(QStringLiteral("waiting")))).trimmed();
        // Shows that the fake shell got as far as starting its child. With an empty pid,
        // processGone() would look at a path that belongs to no process.
        QVERIFY(!waiting.isEmpty());
        // Stopping the shell alone would leave the sleep running, so the child has to go as well.
        // It may end slightly after findClaude() returns, hence the repeated check.
        QTRY_VERIFY(processGone(waiting));
    }

    // A shell that fails to start gives the same empty result as one that finds nothing.
    void shellThatCannotStart()
    {
        qputenv("SHELL", inHome(QStringLiteral("no-such-shell")).toUtf8());
        QVERIFY(!findClaude());
    }

    void theUsersOwnShellReadsItsStartUpFiles_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QStringList>("files"); // home-relative path ("xdg/": the settings folder), then its contents
        // The tools folder is not among the install places, so claude can be found there only if
        // the shell has read the file holding this line.
        const QString toPath = QStringLiteral("export PATH=\"$HOME/tools:$PATH\"\n");
        // Debian's own ~/.profile and the guard at the top of its ~/.bashrc.
        QTest::newRow("bash: ~/.bashrc, read through ~/.profile")
            << "bash"
            << QStringList{".profile", "if [ -n \"$BASH_VERSION\" ] && [ -f \"$HOME/.bashrc\" ]; then . \"$HOME/.bashrc\"; fi\n",
                           ".bashrc", "case $- in *i*) ;; *) return;; esac\n" + toPath};
        QTest::newRow("zsh: ~/.zshrc") << "zsh" << QStringList{".zshrc", toPath};
        // zsh reads ~/.zprofile as a login shell, while ~/.zshrc in the row above needs an
        // interactive one.
        QTest::newRow("zsh: ~/.zprofile") << "zsh" << QStringList{".zprofile", toPath};
        // A login bash stops at ~/.bash_profile and does not find claude. The second question, to
        // a shell that is interactive but not a login shell, reads ~/.bashrc and does.
        QTest::newRow("bash: ~/.bashrc, not read by ~/.bash_profile")
            << "bash" << QStringList{".bash_profile", "export EDITOR=vi\n", ".bashrc", toPath};
        // The greetings print a folder and /bin/sh, a real program, ahead of the answer, so taking
        // the first executable line would return the wrong one.
        QTest::newRow("bash: start-up files that greet")
            << "bash" << QStringList{".bash_profile", "echo 'Welcome back'\n. \"$HOME/.bashrc\"\necho \"$HOME\"\n",
                                     ".bashrc", "echo \"Hello, $USER\"\n" + toPath + "echo /bin/sh\n"};
        QTest::newRow("zsh: ~/.zshrc that greets") << "zsh" << QStringList{".zshrc", toPath + "echo Ready\n"};
        // Typing `claude` works there, so the program behind the name counts.
        QTest::newRow("bash: an alias of the same name")
            << "bash" << QStringList{".bashrc", toPath + "alias claude='claude --verbose'\n"};
        // For a function, command -v prints just the bare name, yet the path of the program is
        // expected.
        QTest::newRow("bash: a function of the same name")
            << "bash" << QStringList{".bashrc", toPath + "claude() { command claude --verbose \"$@\"; }\n"};
        QTest::newRow("zsh: an alias of the same name")
            << "zsh" << QStringList{".zshrc", toPath + "alias claude='claude --verbose'\n"};
        // dash reads ~/.profile only when started as a login shell.
        QTest::newRow("dash: ~/.profile, with an alias") << "dash" << QStringList{".profile", toPath + "alias claude=true\n"};
        QTest::newRow("fish: config.fish, with a function of the same name")
            << "fish"
            << QStringList{"xdg/fish/config.fish",
                           "set -gx PATH $HOME/tools $PATH\nfunction claude; command claude --verbose $argv; end\n"};
    }

    void theUsersOwnShellReadsItsStartUpFiles()
    {
        QFETCH(QString, shell);
        QFETCH(QStringList, files);
        // Looks in the real PATH, which init() leaves alone; the override set there applies to
        // ToolPaths.
        const QString program = QStandardPaths::findExecutable(shell);
        if (program.isEmpty())
            QSKIP("the shell is not installed");
        // Entries come in pairs, a path and then its contents, so the loop moves by two.
        for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
            // mid(3) drops "xdg" but keeps the slash: "xdg/fish/config.fish" becomes the settings
            // folder followed by "/fish/config.fish".
            const QString file = files[i].startsWith(QLatin1String("xdg/")) ? testHome().configHome() + files[i].mid(3)
                                                                            : inHome(files[i]);
            writeFile(file, files[i + 1].toUtf8());
        }
        const QString claude = installClaude(QStringLiteral("tools/claude"));
        qputenv("SHELL", program.toUtf8());
        QCOMPARE(findClaude(), claude);
    }
};

QUOTARING_TEST_MAIN(TestGreetingRunner)
#include "tst_greetingrunner.moc"

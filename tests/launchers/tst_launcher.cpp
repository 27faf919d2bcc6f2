#include "claudecodelauncher.h"
#include "claudelookup.h"
#include "fakeclaude.h"
#include "folderchooser.h"
#include "launchnotes.h"
#include "launchscript.h"
#include "paths.h"
#include "recordingtool.h"
#include "shellquote.h"
#include "testhome.h"
#include "toolsearchpath.h"
#include "usershell.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

namespace {

Account account(const QString &name, const std::optional<QString> &configDir)
{
    return Account{QUuid::createUuid(), name, QStringLiteral("W"), configDir, std::nullopt};
}

std::optional<LaunchError> launch(const Account &account, const std::optional<QString> &folder = {},
                                  const std::optional<QString> &banner = {})
{
    return QCoro::waitFor(launchClaudeCode(account, folder, banner));
}

// Answers the folder dialog once it is up.
void whenDialogShows(const std::function<void(QFileDialog *)> &answer)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (dialog && dialog->isVisible()) {
                poll->deleteLater();
                poll->stop();
                answer(dialog);
                return;
            }
        }
    });
    poll->start(10);
}

}

class TestLauncher : public QObject
{
    Q_OBJECT

    QByteArray m_path;
    QByteArray m_shell;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<ToolSearchPath> m_onlyBin;

    // A folder that is all of the tools' search path during a test.
    QString bin() const { return m_scratch->filePath(QStringLiteral("bin")); }
    QString record() const { return m_scratch->filePath(QStringLiteral("record")); }

    void addTerminal(const QString &name) { writeRecordingTool(bin() + QLatin1Char('/') + name, record()); }

    QStringList terminalArguments()
    {
        std::optional<QStringList> arguments;
        [&] { QTRY_VERIFY((arguments = recordedArguments(record())).has_value()); }();
        return arguments.value_or(QStringList());
    }

private slots:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        m_shell = qgetenv("SHELL");
    }

    void init()
    {
        testHome().reset();
        m_scratch = std::make_unique<QTemporaryDir>();
        QDir().mkpath(bin());
        m_onlyBin = std::make_unique<ToolSearchPath>(QStringList{bin()});
        // Only the test's home counts, and no shell is asked unless a test gives one.
        setClaudeSystemPathsOverride(QStringList{});
        forgetFoundClaude();
        qputenv("SHELL", m_scratch->filePath("no-such-shell").toUtf8());
    }

    void cleanup()
    {
        m_onlyBin.reset();
        qputenv("PATH", m_path);
        qputenv("SHELL", m_shell);
    }

    void scriptLines_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<std::optional<QString>>("folder");
        QTest::addColumn<std::optional<QString>>("banner");
        QTest::addColumn<LaunchPrograms>("programs");
        QTest::addColumn<QStringList>("expected");
        const QString home = QDir::homePath();
        const LaunchPrograms usual{home + "/.local/bin/claude", "/bin/bash"};
        const QString runClaude = "PATH='" + home + "/.local/bin':\"$PATH\" " + home + "/.local/bin/claude";
        // The shebang, the profile, the folder, the window's title and the heading.
        const auto opening = [](const QString &profile, const QString &cd, const QString &name, const QString &shown) {
            return QStringList{"#!/bin/sh", profile, cd, "printf '\\033]0;Claude · %s\\007' " + name, "clear",
                               "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' " + name + " " + shown};
        };
        // The empty test home holds no login file of bash's.
        const auto inBash = [](const QString &command) {
            return "exec /bin/bash -i -c " + shellQuoted(command + "; exec /bin/bash -i");
        };

        QTest::newRow("profile under home, no folder, no banner")
            << account("Work", home + "/.claude-work") << std::optional<QString>() << std::optional<QString>() << usual
            << opening("export CLAUDE_CONFIG_DIR='" + home + "/.claude-work'", "cd '" + home + "' || cd ~", "'Work'", "'~/.claude-work'")
               + QStringList{"rm -f -- \"$0\"",
                           inBash("CLAUDE_CONFIG_DIR='" + home + "/.claude-work' " + runClaude)};
        QTest::newRow("default profile, folder with spaces, banner")
            << account("O'Brien", std::nullopt) << std::optional<QString>("/srv/my project")
            << std::optional<QString>("Type /login") << usual
            << opening("unset CLAUDE_CONFIG_DIR", "cd '/srv/my project' || cd ~", "'O'\\''Brien'", "'~/.claude (default)'")
               + QStringList{"printf '\\033[33m%s\\033[0m\\n\\n' 'Type /login'",
                           "rm -f -- \"$0\"",
                           inBash("unset CLAUDE_CONFIG_DIR; " + runClaude)};
        QTest::newRow("profile outside home, odd program paths, zsh")
            << account("Ops", "/opt/claude") << std::optional<QString>() << std::optional<QString>()
            << LaunchPrograms{"/opt/my tools/claude's", "/opt/my shells/zsh"}
            << opening("export CLAUDE_CONFIG_DIR='/opt/claude'", "cd '" + home + "' || cd ~", "'Ops'", "'/opt/claude'")
               + QStringList{"rm -f -- \"$0\"",
                           "exec '/opt/my shells/zsh' -l -i -c "
                               + shellQuoted("CLAUDE_CONFIG_DIR='/opt/claude' PATH='/opt/my tools':\"$PATH\" "
                                             "'/opt/my tools/claude'\\''s'; exec '/opt/my shells/zsh' -l -i")};
        QTest::newRow("fish, in its own quoting")
            << account("Ops", "/opt/it's \\x") << std::optional<QString>() << std::optional<QString>()
            << LaunchPrograms{"/usr/local/bin/claude", "/usr/bin/fish"}
            << opening("export CLAUDE_CONFIG_DIR='/opt/it'\\''s \\x'", "cd '" + home + "' || cd ~", "'Ops'", "'/opt/it'\\''s \\x'")
               + QStringList{"rm -f -- \"$0\"",
                           "exec /usr/bin/fish -l -i -c "
                               + shellQuoted("CLAUDE_CONFIG_DIR='/opt/it\\'s \\\\x' PATH='/usr/local/bin':\"$PATH\" "
                                             "/usr/local/bin/claude; exec /usr/bin/fish -l -i")};
        QTest::newRow("fish, default profile")
            << account("Me", std::nullopt) << std::optional<QString>() << std::optional<QString>()
            << LaunchPrograms{"/usr/local/bin/claude", "/usr/bin/fish"}
            << opening("unset CLAUDE_CONFIG_DIR", "cd '" + home + "' || cd ~", "'Me'", "'~/.claude (default)'")
               + QStringList{"rm -f -- \"$0\"",
                           "exec /usr/bin/fish -l -i -c "
                               + shellQuoted("set -e CLAUDE_CONFIG_DIR; PATH='/usr/local/bin':\"$PATH\" "
                                             "/usr/local/bin/claude; exec /usr/bin/fish -l -i")};
        QTest::newRow("a shell of another language runs nothing of ours")
            << account("Me", std::nullopt) << std::optional<QString>() << std::optional<QString>()
            << LaunchPrograms{home + "/.local/bin/claude", "/bin/tcsh"}
            << opening("unset CLAUDE_CONFIG_DIR", "cd '" + home + "' || cd ~", "'Me'", "'~/.claude (default)'")
               + QStringList{"rm -f -- \"$0\"",
                           runClaude,
                           "exec /bin/tcsh -i"};
        QTest::newRow("no claude found: how to install it")
            << account("Work", std::nullopt) << std::optional<QString>() << std::optional<QString>()
            << LaunchPrograms{std::nullopt, "/usr/bin/fish"}
            << opening("unset CLAUDE_CONFIG_DIR", "cd '" + home + "' || cd ~", "'Work'", "'~/.claude (default)'")
               + QStringList{"rm -f -- \"$0\"",
                           "printf '%s\\n\\n' 'Claude Code was not found: install it with \u201Ccurl -fsSL "
                           "https://claude.ai/install.sh | bash\u201D, then open it again.'",
                           "exec /usr/bin/fish -l -i"};
        QTest::newRow("control characters are not printed")
            << account("\x1b]0;Owned\x07\x1b[31mRed\u009b2J\x7f", std::nullopt) << std::optional<QString>()
            << std::optional<QString>("Sign\x1b[8m in") << usual
            << opening("unset CLAUDE_CONFIG_DIR", "cd '" + home + "' || cd ~", "']0;Owned[31mRed2J'", "'~/.claude (default)'")
               + QStringList{"printf '\\033[33m%s\\033[0m\\n\\n' 'Sign[8m in'",
                           "rm -f -- \"$0\"",
                           inBash("unset CLAUDE_CONFIG_DIR; " + runClaude)};
    }

    // The user's shell starts as their terminal starts it: interactive, and
    // a login shell where the shell reads its PATH from login files.
    void shellStartOptions_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("file"); // in the home; empty: none
        QTest::addColumn<QStringList>("options");
        const QStringList login{"-l", "-i"};
        QTest::newRow("bash with ~/.bashrc alone") << "/bin/bash" << ".bashrc" << QStringList{"-i"};
        QTest::newRow("bash with ~/.profile") << "/bin/bash" << ".profile" << login;
        QTest::newRow("bash with ~/.bash_profile") << "/usr/bin/bash" << ".bash_profile" << login;
        QTest::newRow("bash with ~/.bash_login") << "/bin/bash" << ".bash_login" << login;
        QTest::newRow("zsh") << "/usr/bin/zsh" << "" << login;
        QTest::newRow("fish") << "/usr/local/bin/fish" << "" << login;
        QTest::newRow("dash") << "/bin/dash" << "" << login;
        QTest::newRow("sh") << "/bin/sh" << "" << login;
        QTest::newRow("tcsh: not ours to start as a login shell") << "/bin/tcsh" << ".profile" << QStringList{"-i"};
    }

    void shellStartOptions()
    {
        QFETCH(QString, shell);
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        if (!file.isEmpty())
            writeFile(QDir::homePath() + "/" + file, "true\n");
        QCOMPARE(interactiveShellOptions(shell), options);
    }

    void scriptLines()
    {
        QFETCH(Account, account);
        QFETCH(std::optional<QString>, folder);
        QFETCH(std::optional<QString>, banner);
        QFETCH(LaunchPrograms, programs);
        QFETCH(QStringList, expected);
        QCOMPARE(launchScriptLines(account, folder, banner, programs), expected);
    }

    void scriptFile()
    {
        const QStringList lines{"#!/bin/zsh", "echo 'Zoë'"};
        const auto written = writeLaunchScript(lines);
        QVERIFY(written.ok());
        const QFileInfo file(written.value());
        QCOMPARE(file.absolutePath(), appSupportDirectory());
        QVERIFY2(QRegularExpression("^launch-[0-9A-F]{8}\\.command$").match(file.fileName()).hasMatch(),
                 qPrintable(file.fileName()));
        QCOMPARE(file.permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(readFile(written.value()), QStringLiteral("#!/bin/zsh\necho 'Zoë'\n").toUtf8());

        const auto second = writeLaunchScript(lines);
        QVERIFY(second.ok());
        QVERIFY(second.value() != written.value());
    }

    void unwritableSupportFolderFails()
    {
        writeFile(testHome().dataHome() + "/Quotaring", "not a folder");
        const auto written = writeLaunchScript({"#!/bin/zsh"});
        QVERIFY(!written.ok());
        QCOMPARE(written.error(), LaunchError::writeFailed);
        const auto launched = launch(account("A", std::nullopt));
        QVERIFY(launched);
        QCOMPARE(*launched, LaunchError::writeFailed);
    }

    // The script, run as a terminal would, keeps every odd value intact and
    // prints none of their control characters.
    void scriptKeepsOddValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::addColumn<QString>("folder"); // under the scratch folder; empty: none given
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<std::optional<QString>>("banner");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("shownBanner");
        const QString home = QDir::homePath();

        QTest::newRow("quotes and dollars") << "O'Brien \"$HOME\" `id` $(id) %s"
                                           << std::optional<QString>(home + "/.claude 'w' $HOME")
                                           << "my project's $PATH" << true
                                           << std::optional<QString>("Don't $run `this`")
                                           << "O'Brien \"$HOME\" `id` $(id) %s" << "Don't $run `this`";
        QTest::newRow("newlines and backslashes")
            << "two\nlines \\n \\" << std::optional<QString>(home + "/line\nbreak\\") << "a\nb" << true
            << std::optional<QString>("x\ny\\033") << "twolines \\n \\" << "xy\\033";
        QTest::newRow("escape sequences")
            << "\x1b]0;Owned\x07\x1b[41mRed\u009b2J" << std::optional<QString>(home + "/.claude-red")
            << "" << false << std::optional<QString>("\x1b[8mhidden") << "]0;Owned[41mRed2J" << "[8mhidden";
        QTest::newRow("bidirectional controls")
            << "Work\u202Egpj.exe\u2066x\u2069\u200F\u061C" << std::optional<QString>(home + "/.claude-work")
            << "" << false << std::optional<QString>("\u202Bsign in\u202C") << "Workgpj.exex" << "sign in";
        QTest::newRow("non-ASCII") << "Zoë · 東京 →" << std::optional<QString>(home + "/.claude-zoë")
                                   << "Projekte/Überblick" << true << std::optional<QString>() << "Zoë · 東京 →" << "";
        QTest::newRow("default profile, no folder") << "Me" << std::optional<QString>() << "" << false
                                                    << std::optional<QString>() << "Me" << "";
        QTest::newRow("missing folder falls back to home")
            << "Me" << std::optional<QString>(home + "/.claude-me") << "gone" << false << std::optional<QString>()
            << "Me" << "";
    }

    void scriptKeepsOddValues()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, configDir);
        QFETCH(QString, folder);
        QFETCH(bool, folderExists);
        QFETCH(std::optional<QString>, banner);
        QFETCH(QString, shownName);
        QFETCH(QString, shownBanner);

        const QString shellRecord = m_scratch->filePath("shell-record");
        const QString fakeShell = writeScript(m_scratch->filePath("fake shell"),
                                              "#!/bin/sh\n"
                                              "{ printf '%s\\0' \"$@\" \"PWD=$PWD\"\n"
                                              "  [ -n \"${CLAUDE_CONFIG_DIR+set}\" ] && printf 'CONFIG=%s\\0' \"$CLAUDE_CONFIG_DIR\"\n"
                                              "} > \"$SHELL_RECORD\"\n");
        qputenv("SHELL", fakeShell.toUtf8());
        FakeClaude::install(QDir::homePath() + "/.local/bin/claude");
        addTerminal("xterm");

        const QString projects = m_scratch->filePath("projects");
        const std::optional<QString> project = folder.isEmpty() ? std::nullopt
                                                                : std::optional(projects + "/" + folder);
        if (folderExists)
            QVERIFY(QDir().mkpath(*project));
        QVERIFY(!launch(account(name, configDir), project, banner));
        const QString script = terminalArguments().value(1);
        if (configDir) {
            QVERIFY(QFileInfo(*configDir).isDir());
            QCOMPARE(QFileInfo(*configDir).permissions() & 0x7000, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        QProcess terminal;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SHELL_RECORD", shellRecord);
        environment.insert("CLAUDE_CONFIG_DIR", "/inherited");
        environment.insert("PATH", QString::fromUtf8(m_path));
        // No terminal type: `clear` prints nothing, so only the script's own escapes remain.
        environment.remove("TERM");
        terminal.setProcessEnvironment(environment);
        terminal.start(script, {});
        QVERIFY(terminal.waitForFinished(30000));
        const QString output = QString::fromUtf8(terminal.readAllStandardOutput());

        QVERIFY2(output.startsWith("\x1b]0;Claude · " + shownName + "\x07"), qPrintable(output));
        QString shown = configDir ? homeAbbreviated(*configDir) : QStringLiteral("~/.claude (default)");
        shown.remove(QLatin1Char('\n'));
        QString heading = "\x1b[1mQuotaring → " + shownName + "\x1b[0m  (" + shown + ")\n\n";
        if (banner)
            heading += "\x1b[33m" + shownBanner + "\x1b[0m\n\n";
        QVERIFY2(output.endsWith(heading), qPrintable(output));
        QCOMPARE(output.count(QChar(0x1b)), banner ? 5 : 3);

        QVERIFY2(!QFileInfo::exists(script), "the script deletes itself");
        const QString workingFolder = folderExists ? *project : QDir::homePath();
        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].args, QStringList());
        // The fake's record is one value a line.
        if (!configDir.value_or(QString()).contains('\n'))
            QCOMPARE(calls[0].config, configDir.value_or("(unset)"));
        if (!workingFolder.contains('\n'))
            QCOMPARE(calls[0].cwd, QFileInfo(workingFolder).canonicalFilePath());
        QStringList expected{"-i", "PWD=" + workingFolder};
        if (configDir)
            expected << "CONFIG=" + *configDir;
        expected << "";
        QCOMPARE(QString::fromUtf8(readFile(shellRecord)).split(QChar(0)), expected);
    }

    // In a real terminal, with the PATH a desktop session gives, the script
    // runs the `claude` the lookup found inside the user's own shell, started
    // as their terminal starts it, then leaves them in that shell.
    void claudeRunsInTheUsersTerminal_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QStringList>("files"); // home-relative path ("xdg/": the settings folder), then contents
        QTest::addColumn<QString>("claude");    // home-relative; empty: none installed
        QTest::addColumn<QStringList>("startup"); // what the start-up files exported, as claude sees it
        QTest::addColumn<QString>("typed");     // into the shell after claude
        QTest::addColumn<bool>("onPathAfter");  // `claude` is the program found, in that shell
        const QString ready = QStringLiteral("echo \"shell ready\"\n");
        const QString tools = QStringLiteral("export PATH=\"$HOME/tools:$PATH\"\n");
        const QString nvm = QStringLiteral(".nvm/versions/node/%1/bin/claude");
        const QString ask = QStringLiteral("command -v claude\n");
        QTest::newRow("bash, ~/.bashrc alone")
            << "bash" << QStringList{".bashrc", "export STARTUP_BASHRC=1\nexport PATH=\"$HOME/.local/bin:$PATH\"\n" + ready}
            << ".local/bin/claude" << QStringList{"STARTUP_BASHRC"} << ask << true;
        QTest::newRow("bash, Debian's ~/.profile reading ~/.bashrc")
            << "bash"
            << QStringList{".profile", "export STARTUP_PROFILE=1\n"
                                       "if [ -n \"$BASH_VERSION\" ] && [ -f \"$HOME/.bashrc\" ]; then . \"$HOME/.bashrc\"; fi\n",
                           ".bashrc", "case $- in *i*) ;; *) return;; esac\nexport STARTUP_BASHRC=1\n"
                                      "export PATH=\"$HOME/.npm-global/bin:$PATH\"\n" + ready}
            << ".npm-global/bin/claude" << QStringList{"STARTUP_BASHRC", "STARTUP_PROFILE"} << ask << true;
        QTest::newRow("bash, ~/.bash_profile alone")
            << "bash" << QStringList{".bash_profile", "export STARTUP_BASH_PROFILE=1\n" + tools + ready}
            << "tools/claude" << QStringList{"STARTUP_BASH_PROFILE"} << ask << true;
        QTest::newRow("bash, an alias of the same name")
            << "bash"
            << QStringList{".bashrc", "export STARTUP_BASHRC=1\n" + tools + "alias claude='claude --verbose'\n" + ready}
            << "tools/claude" << QStringList{"STARTUP_BASHRC"} << "unalias claude\n" + ask << true;
        QTest::newRow("bash, the newest nvm folder")
            << "bash" << QStringList{".bashrc", ready, nvm.arg("v18.2.0"), "#!/bin/sh\nexit 7\n"} << nvm.arg("v22.1.0")
            << QStringList{} << ask << false;
        QTest::newRow("zsh, every start-up file")
            << "zsh"
            << QStringList{".zshenv", "export STARTUP_ZSHENV=1\n", ".zprofile", "export STARTUP_ZPROFILE=1\n" + tools,
                           ".zshrc", "export STARTUP_ZSHRC=1\n" + ready, ".zlogin", "export STARTUP_ZLOGIN=1\n"}
            << "tools/claude" << QStringList{"STARTUP_ZLOGIN", "STARTUP_ZPROFILE", "STARTUP_ZSHENV", "STARTUP_ZSHRC"}
            << ask << true;
        QTest::newRow("fish, config.fish")
            << "fish"
            << QStringList{"xdg/fish/config.fish", "set -gx STARTUP_FISH 1\nset -gx PATH $HOME/tools $PATH\n" + ready}
            << "tools/claude" << QStringList{"STARTUP_FISH"} << ask << true;
        QTest::newRow("dash, ~/.profile")
            << "dash" << QStringList{".profile", "export STARTUP_PROFILE=1\n" + tools + ready} << "tools/claude"
            << QStringList{"STARTUP_PROFILE"} << ask << true;
        QTest::newRow("bash, nothing installed")
            << "bash" << QStringList{".bashrc", ready} << "" << QStringList{} << ask << false;
    }

    void claudeRunsInTheUsersTerminal()
    {
        QFETCH(QString, shell);
        QFETCH(QStringList, files);
        QFETCH(QString, claude);
        QFETCH(QStringList, startup);
        QFETCH(QString, typed);
        QFETCH(bool, onPathAfter);
        const QString program = QStandardPaths::findExecutable(shell, {"/bin", "/usr/bin"});
        const QString script = QStandardPaths::findExecutable("script", {"/usr/bin", "/bin"});
        if (program.isEmpty() || script.isEmpty())
            QSKIP("the shell or script(1) is not installed");
        const QString home = QDir::homePath();
        for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
            const QString file = files[i].startsWith("xdg/") ? testHome().configHome() + files[i].mid(3)
                                                               : home + "/" + files[i];
            writeScript(file, files[i + 1].toUtf8());
        }
        const QString claudePath = claude.isEmpty() ? QString() : FakeClaude::install(home + "/" + claude);
        qputenv("SHELL", program.toUtf8());
        // A desktop session's PATH, which the lookup's shell starts from.
        qputenv("PATH", "/usr/bin:/bin");
        addTerminal("xterm");
        const QString profile = home + "/.claude-work";
        QVERIFY(!launch(account("Work", profile)));

        QProcess terminal;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SHELL", program);
        environment.remove("CLAUDE_CONFIG_DIR");
        terminal.setProcessEnvironment(environment);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        terminal.start(script, {"-qec", terminalArguments().value(1), "/dev/null"});
        // The user's shell reads this once Claude Code has ended.
        terminal.write((typed + "exit\n").toUtf8());
        QVERIFY(terminal.waitForFinished(60000));
        const QString output = QString::fromUtf8(terminal.readAllStandardOutput());

        QVERIFY2(output.contains("shell ready"), qPrintable(output));
        QVERIFY2(!output.contains("not found: claude") && !output.contains("command not found"), qPrintable(output));
        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        if (claude.isEmpty()) {
            QVERIFY(calls.isEmpty());
            QVERIFY2(output.contains("Claude Code was not found: install it with"), qPrintable(output));
            return;
        }
        QCOMPARE(calls.size(), 1);
        // By its path: no alias adds to its arguments.
        QCOMPARE(calls[0].args, QStringList());
        QCOMPARE(calls[0].config, profile);
        QCOMPARE(calls[0].startup, startup);
        QVERIFY2(calls[0].path.startsWith(QFileInfo(claudePath).absolutePath() + ":"), qPrintable(calls[0].path));
        QVERIFY2(calls[0].streams.startsWith("/dev/pts/"), qPrintable(calls[0].streams));
        // script(1) itself starts the command through $SHELL, which may read start-up files first.
        QVERIFY2(output.indexOf("shell ready", output.indexOf("Quotaring → Work")) > 0, qPrintable(output));
        if (onPathAfter)
            QVERIFY2(output.contains(claudePath + "\r\n"), qPrintable(output));
    }

    // An odd profile folder reaches claude whole through each kind of shell's own quoting.
    void oddProfileFoldersPassTheUsersShell_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::newRow("dash") << "dash";
        QTest::newRow("bash") << "bash";
        QTest::newRow("zsh") << "zsh";
        QTest::newRow("fish") << "fish";
    }

    void oddProfileFoldersPassTheUsersShell()
    {
        QFETCH(QString, shell);
        const QString program = QStandardPaths::findExecutable(shell, {"/bin", "/usr/bin"});
        if (program.isEmpty())
            QSKIP("the shell is not installed");
        const QString home = QDir::homePath();
        const QString profile = home + "/.claude 'w' \"$HOME\" \\ \\' `id` $(id) ; #";
        const QString claude = FakeClaude::install(home + "/my tools/it's/claude");
        setClaudeSystemPathsOverride(QStringList{claude});
        qputenv("SHELL", program.toUtf8());
        qputenv("PATH", "/usr/bin:/bin");
        addTerminal("xterm");
        QVERIFY(!launch(account("Odd", profile)));

        QProcess terminal;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SHELL", program);
        terminal.setProcessEnvironment(environment);
        terminal.setStandardInputFile(QProcess::nullDevice());
        terminal.start(terminalArguments().value(1), {});
        QVERIFY(terminal.waitForFinished(60000));
        const QList<FakeClaude::Call> calls = FakeClaude::calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].config, profile);
        QVERIFY2(calls[0].path.startsWith(QFileInfo(claude).absolutePath() + ":"), qPrintable(calls[0].path));
    }

    void terminals_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen"); // $TERMINAL; "bin/": in the test's folder
        QTest::addColumn<QString>("used");
        QTest::addColumn<QStringList>("options"); // before the script's path
        QTest::addColumn<bool>("oneCommandLine"); // the path as a command line the terminal splits
        const QStringList e{"-e"};
        const QStringList x{"-x"};
        const QStringList dashes{"--"};
        QTest::newRow("x-terminal-emulator") << QStringList{"x-terminal-emulator", "xterm"} << "" << "x-terminal-emulator" << e << false;
        QTest::newRow("gnome-terminal") << QStringList{"gnome-terminal", "konsole"} << "" << "gnome-terminal" << dashes << false;
        QTest::newRow("konsole") << QStringList{"konsole", "xterm"} << "" << "konsole" << e << false;
        QTest::newRow("xfce4-terminal") << QStringList{"xfce4-terminal", "kitty"} << "" << "xfce4-terminal" << x << false;
        QTest::newRow("kitty") << QStringList{"kitty", "alacritty"} << "" << "kitty" << QStringList{} << false;
        QTest::newRow("alacritty") << QStringList{"alacritty", "foot"} << "" << "alacritty" << e << false;
        QTest::newRow("foot") << QStringList{"foot", "wezterm"} << "" << "foot" << QStringList{} << false;
        QTest::newRow("wezterm") << QStringList{"wezterm", "ptyxis"} << "" << "wezterm" << QStringList{"start", "--"} << false;
        QTest::newRow("ptyxis") << QStringList{"ptyxis", "kgx"} << "" << "ptyxis" << QStringList{"--new-window", "--"} << false;
        QTest::newRow("GNOME Console") << QStringList{"kgx", "tilix"} << "" << "kgx" << dashes << false;
        QTest::newRow("tilix") << QStringList{"tilix", "terminator"} << "" << "tilix" << e << true;
        QTest::newRow("terminator") << QStringList{"terminator", "lxterminal"} << "" << "terminator" << x << false;
        QTest::newRow("lxterminal") << QStringList{"lxterminal", "mate-terminal"} << "" << "lxterminal" << e << true;
        QTest::newRow("mate-terminal") << QStringList{"mate-terminal", "qterminal"} << "" << "mate-terminal" << x << false;
        QTest::newRow("qterminal") << QStringList{"qterminal", "urxvt"} << "" << "qterminal" << e << false;
        QTest::newRow("urxvt") << QStringList{"urxvt", "st"} << "" << "urxvt" << e << false;
        QTest::newRow("st") << QStringList{"st", "xterm"} << "" << "st" << e << false;
        QTest::newRow("xterm") << QStringList{"xterm"} << "" << "xterm" << e << false;
        QTest::newRow("xdg-terminal-exec before the list")
            << QStringList{"xdg-terminal-exec", "x-terminal-emulator"} << "" << "xdg-terminal-exec" << QStringList{} << false;
        QTest::newRow("TERMINAL first, by name, in its own form")
            << QStringList{"foot", "xdg-terminal-exec", "x-terminal-emulator"} << "foot" << "foot" << QStringList{} << false;
        QTest::newRow("TERMINAL by path, unknown here: -e")
            << QStringList{"my-term", "x-terminal-emulator"} << "bin/my-term" << "my-term" << e << false;
        QTest::newRow("TERMINAL naming nothing installed")
            << QStringList{"xterm"} << "kitty" << "xterm" << e << false;
        QTest::newRow("a terminal that cannot start is passed over")
            << QStringList{"!x-terminal-emulator", "xterm"} << "" << "xterm" << e << false;
    }

    void terminals()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        QFETCH(QString, used);
        QFETCH(QStringList, options);
        QFETCH(bool, oneCommandLine);
        for (const QString &name : installed) {
            if (name.startsWith('!'))
                writeScript(bin() + "/" + name.mid(1), "#!/no/such/interpreter\n");
            else
                writeRecordingTool(bin() + "/" + name, m_scratch->filePath(name + ".record"));
        }
        if (!chosen.isEmpty())
            qputenv("TERMINAL", (chosen.startsWith("bin/") ? m_scratch->filePath(chosen) : chosen).toUtf8());

        QVERIFY(!launch(account("A", std::nullopt)));

        std::optional<QStringList> arguments;
        QTRY_VERIFY((arguments = recordedArguments(m_scratch->filePath(used + ".record"))).has_value());
        QCOMPARE(arguments->mid(0, arguments->size() - 1), options);
        QString script = arguments->constLast();
        if (oneCommandLine) {
            QVERIFY2(script.startsWith('\'') && script.endsWith('\''), qPrintable(script));
            script = script.mid(1, script.size() - 2);
        }
        QVERIFY(QFileInfo(script).isExecutable());
        QCOMPARE(QFileInfo(script).absolutePath(), appSupportDirectory());
        for (const QString &name : installed) {
            if (name != used)
                QVERIFY2(!recordedArguments(m_scratch->filePath(name + ".record")), qPrintable(name));
        }
    }

    void missingProfileFolderIsCreatedPrivate()
    {
        addTerminal("xterm");
        const QString profile = QDir::homePath() + "/nested/deeper/.claude-new";
        QVERIFY(!launch(account("New", profile)));
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        for (const QString &folder : {profile, QDir::homePath() + "/nested/deeper", QDir::homePath() + "/nested"})
            QCOMPARE(QFileInfo(folder).permissions() & 0x7777, ownerOnly | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QVERIFY(terminalArguments().size() == 2);
    }

    void noTerminalBeepsAndOpensNothing()
    {
        const auto launched = launch(account("A", std::nullopt));
        QVERIFY(launched);
        QCOMPARE(*launched, LaunchError::noTerminal);
        // No script is left behind for nobody to run.
        QCOMPARE(QDir(appSupportDirectory()).entryList({"launch-*.command"}, QDir::Files), QStringList());
    }

    // The view by the button says what to do, until a launch works.
    void noTerminalLeavesANoteForTheAccount()
    {
        const Account first = account("A", std::nullopt);
        const Account other = account("B", std::nullopt);
        QSignalSpy changed(&LaunchNotes::instance(), &LaunchNotes::changed);
        openClaudeCode(first);
        QTRY_COMPARE(LaunchNotes::instance().note(first.id), QStringLiteral("No terminal found: install one, or set TERMINAL."));
        QCOMPARE(changed.value(0).value(0).value<QUuid>(), first.id);
        QCOMPARE(LaunchNotes::instance().note(other.id), QString());

        addTerminal("foot");
        openClaudeCode(first);
        QTRY_COMPARE(LaunchNotes::instance().note(first.id), QString());
        QTRY_VERIFY(recordedArguments(record()).has_value());
    }

    void terminalCommandText_data()
    {
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("default") << std::optional<QString>() << "env -u CLAUDE_CONFIG_DIR claude";
        QTest::newRow("under home") << std::optional<QString>(home + "/.claude-work")
                                    << "CLAUDE_CONFIG_DIR=~/'.claude-work' claude";
        QTest::newRow("outside home") << std::optional<QString>("/opt/my claude")
                                      << "CLAUDE_CONFIG_DIR='/opt/my claude' claude";
        QTest::newRow("quote before a tilde") << std::optional<QString>(home + "/it's'~/x")
                                              << "CLAUDE_CONFIG_DIR=~/'it'\\''s'\\'~/'x' claude";
    }

    void terminalCommandText()
    {
        QFETCH(std::optional<QString>, configDir);
        QFETCH(QString, expected);
        QCOMPARE(terminalCommand(account("A", configDir)), expected);
    }

    // Pasted into zsh or bash, the command starts claude with the profile folder.
    void terminalCommandRuns_data()
    {
        QTest::addColumn<std::optional<QString>>("configDir");
        const QString home = QDir::homePath();
        QTest::newRow("default") << std::optional<QString>();
        QTest::newRow("under home") << std::optional<QString>(home + "/.claude-work");
        QTest::newRow("odd folder under home") << std::optional<QString>(home + "/it's'~/ $x \\ `y`\nz");
        QTest::newRow("odd folder outside home") << std::optional<QString>("/opt/'~/a:~/b");
        // Next to the home folder, sharing its name as a prefix.
        QTest::newRow("folder beside home") << std::optional<QString>(home + "2/.claude");
    }

    void terminalCommandRuns()
    {
        QFETCH(std::optional<QString>, configDir);
        writeScript(bin() + "/claude", "#!/bin/sh\nprintf '%s' \"${CLAUDE_CONFIG_DIR-unset}\"\n");
        for (const QString &shell : {QStringLiteral("zsh"), QStringLiteral("bash")}) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("PATH", bin() + ":" + QString::fromUtf8(m_path));
            environment.insert("CLAUDE_CONFIG_DIR", "/inherited");
            process.setProcessEnvironment(environment);
            process.start(QStandardPaths::findExecutable(shell, {"/bin", "/usr/bin"}),
                          {"-c", terminalCommand(account("A", configDir))});
            QVERIFY(process.waitForFinished(30000));
            QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), configDir.value_or("unset"));
        }
    }

    void folderChooserCancelStartsNothing()
    {
        addTerminal("xterm");
        QString prompt;
        QString message;
        whenDialogShows([&](QFileDialog *dialog) {
            prompt = dialog->labelText(QFileDialog::Accept);
            message = dialog->windowTitle();
            dialog->reject();
        });
        openClaudeCodeInFolder(account("Work", std::nullopt));
        QCOMPARE(prompt, QStringLiteral("Open with Work"));
        QCOMPARE(message, QStringLiteral("Choose a project folder to open Claude Code in, using Work."));
        QVERIFY(QDir(appSupportDirectory()).entryList(QDir::Files).isEmpty());
    }

    void folderChooserOpensInTheChosenFolder()
    {
        addTerminal("xterm");
        const QString project = m_scratch->filePath("my project");
        QVERIFY(QDir().mkpath(project));
        whenDialogShows([&](QFileDialog *dialog) {
            dialog->setDirectory(project);
            static_cast<QDialog *>(dialog)->accept();
        });
        openClaudeCodeInFolder(account("Work", std::nullopt));
        const QByteArray script = readFile(terminalArguments().value(1));
        QVERIFY2(script.contains("\ncd '" + project.toUtf8() + "' || cd ~\n"), script.constData());
    }

    // Both folder choosers start in the home folder, whatever folder the app was started in.
    void choosersStartInTheHomeFolder_data()
    {
        QTest::addColumn<bool>("projects"); // false: the one for Claude Code in a folder
        QTest::newRow("Open Claude Code in Folder") << false;
        QTest::newRow("project folders") << true;
    }

    void choosersStartInTheHomeFolder()
    {
        QFETCH(bool, projects);
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_scratch->path()));
        QString shown;
        whenDialogShows([&](QFileDialog *dialog) {
            shown = dialog->directory().absolutePath();
            dialog->reject();
        });
        if (projects)
            QVERIFY(!chooseProjectFolders());
        else
            openClaudeCodeInFolder(account("Work", std::nullopt));
        QDir::setCurrent(started);
        QCOMPARE(shown, QDir::homePath());
    }
};

QUOTARING_GUI_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"

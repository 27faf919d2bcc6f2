#include "claudecodelauncher.h"
#include "claudelookup.h"
#include "fakeclaude.h"
#include "folderchooser.h"
#include "launchscript.h"
#include "paths.h"
#include "recordingtool.h"
#include "testhome.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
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

    // A folder that is all of PATH during a test.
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
        qputenv("PATH", bin().toUtf8());
        // Only the test's home counts, and no shell is asked unless a test gives one.
        setClaudeSystemPathsOverride(QStringList{});
        qputenv("SHELL", m_scratch->filePath("no-such-shell").toUtf8());
    }

    void cleanup()
    {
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

        QTest::newRow("profile under home, no folder, no banner")
            << account("Work", home + "/.claude-work") << std::optional<QString>() << std::optional<QString>() << usual
            << QStringList{"#!/bin/sh",
                           "export CLAUDE_CONFIG_DIR='" + home + "/.claude-work'",
                           "cd '" + home + "' || cd ~",
                           "printf '\\033]0;Claude · %s\\007' 'Work'",
                           "clear",
                           "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' 'Work' '~/.claude-work'",
                           "rm -f -- \"$0\"",
                           runClaude,
                           "exec /bin/bash -i"};
        QTest::newRow("default profile, folder with spaces, banner")
            << account("O'Brien", std::nullopt) << std::optional<QString>("/srv/my project")
            << std::optional<QString>("Type /login") << usual
            << QStringList{"#!/bin/sh",
                           "unset CLAUDE_CONFIG_DIR",
                           "cd '/srv/my project' || cd ~",
                           "printf '\\033]0;Claude · %s\\007' 'O'\\''Brien'",
                           "clear",
                           "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' 'O'\\''Brien' '~/.claude (default)'",
                           "printf '\\033[33m%s\\033[0m\\n\\n' 'Type /login'",
                           "rm -f -- \"$0\"",
                           runClaude,
                           "exec /bin/bash -i"};
        QTest::newRow("profile outside home, odd program paths")
            << account("Ops", "/opt/claude") << std::optional<QString>() << std::optional<QString>()
            << LaunchPrograms{"/opt/my tools/claude's", "/opt/my shells/zsh"}
            << QStringList{"#!/bin/sh",
                           "export CLAUDE_CONFIG_DIR='/opt/claude'",
                           "cd '" + home + "' || cd ~",
                           "printf '\\033]0;Claude · %s\\007' 'Ops'",
                           "clear",
                           "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' 'Ops' '/opt/claude'",
                           "rm -f -- \"$0\"",
                           "PATH='/opt/my tools':\"$PATH\" '/opt/my tools/claude'\\''s'",
                           "exec '/opt/my shells/zsh' -i"};
        QTest::newRow("no claude found: how to install it")
            << account("Work", std::nullopt) << std::optional<QString>() << std::optional<QString>()
            << LaunchPrograms{std::nullopt, "/usr/bin/fish"}
            << QStringList{"#!/bin/sh",
                           "unset CLAUDE_CONFIG_DIR",
                           "cd '" + home + "' || cd ~",
                           "printf '\\033]0;Claude · %s\\007' 'Work'",
                           "clear",
                           "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' 'Work' '~/.claude (default)'",
                           "rm -f -- \"$0\"",
                           "printf '%s\\n\\n' 'Claude Code was not found: install it with \u201Ccurl -fsSL "
                           "https://claude.ai/install.sh | bash\u201D, then open it again.'",
                           "exec /usr/bin/fish -i"};
        QTest::newRow("control characters are not printed")
            << account("\x1b]0;Owned\x07\x1b[31mRed\u009b2J\x7f", std::nullopt) << std::optional<QString>()
            << std::optional<QString>("Sign\x1b[8m in") << usual
            << QStringList{"#!/bin/sh",
                           "unset CLAUDE_CONFIG_DIR",
                           "cd '" + home + "' || cd ~",
                           "printf '\\033]0;Claude · %s\\007' ']0;Owned[31mRed2J'",
                           "clear",
                           "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' ']0;Owned[31mRed2J' '~/.claude (default)'",
                           "printf '\\033[33m%s\\033[0m\\n\\n' 'Sign[8m in'",
                           "rm -f -- \"$0\"",
                           runClaude,
                           "exec /bin/bash -i"};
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
    // runs the `claude` the lookup found, then leaves the user in their own shell.
    void claudeRunsInTheUsersTerminal_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QStringList>("files"); // home-relative path, then its contents
        QTest::addColumn<QString>("claude");    // home-relative; empty: none installed
        const QString ready = QStringLiteral("echo \"shell ready\"\n");
        const QString nvm = QStringLiteral(".nvm/versions/node/%1/bin/claude");
        QTest::newRow("bash, ~/.local/bin") << "bash" << QStringList{".bashrc", ready} << ".local/bin/claude";
        QTest::newRow("bash, ~/.npm-global/bin") << "bash" << QStringList{".bashrc", ready} << ".npm-global/bin/claude";
        QTest::newRow("bash, the newest nvm folder")
            << "bash" << QStringList{".bashrc", ready, nvm.arg("v18.2.0"), "#!/bin/sh\nexit 7\n"} << nvm.arg("v22.1.0");
        QTest::newRow("zsh, on PATH through ~/.zshrc")
            << "zsh" << QStringList{".zshrc", "export PATH=\"$HOME/tools:$PATH\"\n" + ready} << "tools/claude";
        QTest::newRow("bash, nothing installed") << "bash" << QStringList{".bashrc", ready} << "";
    }

    void claudeRunsInTheUsersTerminal()
    {
        QFETCH(QString, shell);
        QFETCH(QStringList, files);
        QFETCH(QString, claude);
        const QString program = QStandardPaths::findExecutable(shell, {"/bin", "/usr/bin"});
        const QString script = QStandardPaths::findExecutable("script", {"/usr/bin", "/bin"});
        if (program.isEmpty() || script.isEmpty())
            QSKIP("the shell or script(1) is not installed");
        const QString home = QDir::homePath();
        for (qsizetype i = 0; i + 1 < files.size(); i += 2)
            writeScript(home + "/" + files[i], files[i + 1].toUtf8());
        if (!claude.isEmpty())
            FakeClaude::install(home + "/" + claude);
        qputenv("SHELL", program.toUtf8());
        qputenv("PATH", (bin() + ":/usr/bin:/bin").toUtf8());
        addTerminal("xterm");
        const QString profile = home + "/.claude-work";
        QVERIFY(!launch(account("Work", profile)));
        qputenv("PATH", bin().toUtf8());

        QProcess terminal;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("SHELL", program);
        environment.remove("CLAUDE_CONFIG_DIR");
        terminal.setProcessEnvironment(environment);
        terminal.start(script, {"-qec", terminalArguments().value(1), "/dev/null"});
        // The user's shell reads this once Claude Code has ended.
        terminal.write("exit\n");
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
        QCOMPARE(calls[0].config, profile);
        QVERIFY2(calls[0].path.startsWith(QFileInfo(home + "/" + claude).absolutePath() + ":"), qPrintable(calls[0].path));
        QVERIFY2(calls[0].streams.startsWith("/dev/pts/"), qPrintable(calls[0].streams));
        QVERIFY2(output.indexOf("Quotaring → Work") < output.indexOf("shell ready"), qPrintable(output));
    }

    void terminals_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("runOption");
        QTest::newRow("x-terminal-emulator") << QStringList{"x-terminal-emulator", "xterm"} << "x-terminal-emulator" << "-e";
        QTest::newRow("gnome-terminal") << QStringList{"gnome-terminal", "konsole"} << "gnome-terminal" << "--";
        QTest::newRow("konsole") << QStringList{"konsole", "xterm"} << "konsole" << "-e";
        QTest::newRow("xfce4-terminal") << QStringList{"xfce4-terminal", "xterm"} << "xfce4-terminal" << "-x";
        QTest::newRow("xterm") << QStringList{"xterm"} << "xterm" << "-e";
    }

    void terminals()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, used);
        QFETCH(QString, runOption);
        for (const QString &name : installed)
            writeRecordingTool(bin() + "/" + name, m_scratch->filePath(name + ".record"));

        QVERIFY(!launch(account("A", std::nullopt)));

        std::optional<QStringList> arguments;
        QTRY_VERIFY((arguments = recordedArguments(m_scratch->filePath(used + ".record"))).has_value());
        QCOMPARE(arguments->size(), 2);
        QCOMPARE(arguments->at(0), runOption);
        QVERIFY(QFileInfo(arguments->at(1)).isExecutable());
        QCOMPARE(QFileInfo(arguments->at(1)).absolutePath(), appSupportDirectory());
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

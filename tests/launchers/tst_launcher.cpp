#include "claudecodelauncher.h"
#include "launchscript.h"
#include "paths.h"
#include "recordingtool.h"
#include "testhome.h"
#include "toolpaths.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

Account account(const QString &name, const std::optional<QString> &configDir)
{
    return Account{QUuid::createUuid(), name, QStringLiteral("W"), configDir, std::nullopt};
}

// Answers the folder dialog once it is up.
void whenDialogShows(const std::function<void(QFileDialog *)> &answer)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            answer(dialog);
        }
    });
    poll->start(10);
}

}

class TestLauncher : public QObject
{
    Q_OBJECT

    QByteArray m_path;
    QString m_zsh;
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
        m_zsh = QStandardPaths::findExecutable(QStringLiteral("zsh"));
        QVERIFY2(!m_zsh.isEmpty(), "zsh is needed to run the launch scripts");
    }

    void init()
    {
        testHome().reset();
        m_scratch = std::make_unique<QTemporaryDir>();
        QDir().mkpath(bin());
        qputenv("PATH", bin().toUtf8());
        ToolPaths::setOverride(Tool::zsh, QStringLiteral("/bin/zsh"));
    }

    void cleanup()
    {
        qputenv("PATH", m_path);
        ToolPaths::clearOverrides();
    }

    void scriptLines_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<std::optional<QString>>("folder");
        QTest::addColumn<std::optional<QString>>("banner");
        QTest::addColumn<QStringList>("expected");
        const QString home = QDir::homePath();
        const QString last = QStringLiteral("exec /bin/zsh -lic 'claude; exec /bin/zsh -il'");

        QTest::newRow("profile under home, no folder, no banner")
            << account("Work", home + "/.claude-work") << std::optional<QString>() << std::optional<QString>()
            << QStringList{"#!/bin/zsh",
                           "export CLAUDE_CONFIG_DIR='" + home + "/.claude-work'",
                           "cd '" + home + "' || cd ~",
                           "printf '\\033]0;Claude · %s\\007' 'Work'",
                           "clear",
                           "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' 'Work' '~/.claude-work'",
                           "rm -f -- \"$0\"",
                           last};
        QTest::newRow("default profile, folder with spaces, banner")
            << account("O'Brien", std::nullopt) << std::optional<QString>("/srv/my project")
            << std::optional<QString>("Type /login")
            << QStringList{"#!/bin/zsh",
                           "unset CLAUDE_CONFIG_DIR",
                           "cd '/srv/my project' || cd ~",
                           "printf '\\033]0;Claude · %s\\007' 'O'\\''Brien'",
                           "clear",
                           "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' 'O'\\''Brien' '~/.claude (default)'",
                           "printf '\\033[33m%s\\033[0m\\n\\n' 'Type /login'",
                           "rm -f -- \"$0\"",
                           last};
        QTest::newRow("profile outside home")
            << account("Ops", "/opt/claude") << std::optional<QString>() << std::optional<QString>()
            << QStringList{"#!/bin/zsh",
                           "export CLAUDE_CONFIG_DIR='/opt/claude'",
                           "cd '" + home + "' || cd ~",
                           "printf '\\033]0;Claude · %s\\007' 'Ops'",
                           "clear",
                           "printf '\\033[1mQuotaring → %s\\033[0m  (%s)\\n\\n' 'Ops' '/opt/claude'",
                           "rm -f -- \"$0\"",
                           last};
    }

    void scriptLines()
    {
        QFETCH(Account, account);
        QFETCH(std::optional<QString>, folder);
        QFETCH(std::optional<QString>, banner);
        QFETCH(QStringList, expected);
        QCOMPARE(launchScriptLines(account, folder, banner), expected);
    }

    void shellWithAnOddPathStaysOneWord()
    {
        ToolPaths::setOverride(Tool::zsh, QStringLiteral("/opt/my shells/zsh"));
        const QStringList lines = launchScriptLines(account("A", std::nullopt), {}, {});
        QCOMPARE(lines.last(), QStringLiteral("exec '/opt/my shells/zsh' -lic 'claude; exec '\\''/opt/my shells/zsh'\\'' -il'"));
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
        const auto launched = launchClaudeCode(account("A", std::nullopt));
        QVERIFY(launched);
        QCOMPARE(*launched, LaunchError::writeFailed);
    }

    // The script, run by zsh as a terminal would, keeps every odd value intact.
    void scriptRunsUnderZsh_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("configDir");
        QTest::addColumn<QString>("folder"); // under the scratch folder; empty: none given
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<std::optional<QString>>("banner");
        const QString home = QDir::homePath();

        QTest::newRow("quotes and dollars") << "O'Brien \"$HOME\" `id` $(id) %s"
                                           << std::optional<QString>(home + "/.claude 'w' $HOME")
                                           << "my project's $PATH" << true
                                           << std::optional<QString>("Don't $run `this`");
        QTest::newRow("newlines and backslashes")
            << "two\nlines \\n \\" << std::optional<QString>(home + "/line\nbreak\\") << "a\nb" << true
            << std::optional<QString>("x\ny\\033");
        QTest::newRow("non-ASCII") << "Zoë · 東京 →" << std::optional<QString>(home + "/.claude-zoë")
                                   << "Projekte/Überblick" << true << std::optional<QString>();
        QTest::newRow("default profile, no folder") << "Me" << std::optional<QString>() << "" << false
                                                    << std::optional<QString>();
        QTest::newRow("missing folder falls back to home")
            << "Me" << std::optional<QString>(home + "/.claude-me") << "gone" << false << std::optional<QString>();
    }

    void scriptRunsUnderZsh()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, configDir);
        QFETCH(QString, folder);
        QFETCH(bool, folderExists);
        QFETCH(std::optional<QString>, banner);

        const QString shellRecord = m_scratch->filePath("shell-record");
        const QString fakeShell = writeScript(m_scratch->filePath("fake-zsh"),
                                              "#!/bin/sh\n"
                                              "{ printf '%s\\0' \"$@\" \"PWD=$PWD\"\n"
                                              "  [ -n \"${CLAUDE_CONFIG_DIR+set}\" ] && printf 'CONFIG=%s\\0' \"$CLAUDE_CONFIG_DIR\"\n"
                                              "} > \"$SHELL_RECORD\"\n");
        ToolPaths::setOverride(Tool::zsh, fakeShell);
        addTerminal("xterm");

        const QString projects = m_scratch->filePath("projects");
        const std::optional<QString> project = folder.isEmpty() ? std::nullopt
                                                                : std::optional(projects + "/" + folder);
        if (folderExists)
            QVERIFY(QDir().mkpath(*project));
        QVERIFY(!launchClaudeCode(account(name, configDir), project, banner));
        const QString script = terminalArguments().value(1);
        if (configDir) {
            QVERIFY(QFileInfo(*configDir).isDir());
            QCOMPARE(QFileInfo(*configDir).permissions() & 0x7000, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        QProcess zsh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SHELL_RECORD", shellRecord);
        environment.insert("CLAUDE_CONFIG_DIR", "/inherited");
        environment.insert("PATH", QString::fromUtf8(m_path));
        zsh.setProcessEnvironment(environment);
        zsh.start(m_zsh, {"-f", script});
        QVERIFY(zsh.waitForFinished(30000));
        const QString output = QString::fromUtf8(zsh.readAllStandardOutput());

        QVERIFY2(output.startsWith("\x1b]0;Claude · " + name + "\x07"), qPrintable(output));
        const QString shown = configDir ? homeAbbreviated(*configDir) : QStringLiteral("~/.claude (default)");
        QString heading = "\x1b[1mQuotaring → " + name + "\x1b[0m  (" + shown + ")\n\n";
        if (banner)
            heading += "\x1b[33m" + *banner + "\x1b[0m\n\n";
        QVERIFY2(output.endsWith(heading), qPrintable(output));

        QVERIFY2(!QFileInfo::exists(script), "the script deletes itself");
        QStringList expected{"-lic", "claude; exec " + fakeShell + " -il", "PWD=" + (folderExists ? *project : QDir::homePath())};
        if (configDir)
            expected << "CONFIG=" + *configDir;
        expected << "";
        QCOMPARE(QString::fromUtf8(readFile(shellRecord)).split(QChar(0)), expected);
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

        QVERIFY(!launchClaudeCode(account("A", std::nullopt)));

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
        QVERIFY(!launchClaudeCode(account("New", profile)));
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        for (const QString &folder : {profile, QDir::homePath() + "/nested/deeper", QDir::homePath() + "/nested"})
            QCOMPARE(QFileInfo(folder).permissions() & 0x7777, ownerOnly | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QVERIFY(terminalArguments().size() == 2);
    }

    void noTerminalBeepsAndOpensNothing()
    {
        const auto launched = launchClaudeCode(account("A", std::nullopt));
        QVERIFY(launched);
        QCOMPARE(*launched, LaunchError::noTerminal);
        // No script is left behind for nobody to run.
        QCOMPARE(QDir(appSupportDirectory()).entryList({"launch-*.command"}, QDir::Files), QStringList());
        openClaudeCode(account("A", std::nullopt));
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
};

QUOTARING_GUI_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"

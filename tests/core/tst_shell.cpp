#include "shell.h"
#include "testhome.h"

#include <QtConcurrent>

class TestShell : public QObject
{
    Q_OBJECT

    QString script(const QByteArray &body)
    {
        return writeScript(testHome().home() + "/tool", "#!/bin/sh\n" + body);
    }

    static QByteArray repeated(const QByteArray &unit, int times)
    {
        QByteArray bytes;
        bytes.reserve(unit.size() * times);
        for (int i = 0; i < times; ++i)
            bytes += unit;
        return bytes;
    }

private slots:
    void init() { testHome().reset(); }

    void programThatCannotStart_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing file") << testHome().home() + "/no-such-tool";
        QTest::newRow("folder") << testHome().home();
        QTest::newRow("not executable") << writeFile(testHome().home() + "/plain", "#!/bin/sh\nexit 0\n");
    }

    void programThatCannotStart()
    {
        QFETCH(QString, program);
        const Shell::Result result = Shell::run(program, {"x"});
        QCOMPARE(result.status, -1);
        QVERIFY(result.stdoutBytes.isEmpty());
        QVERIFY(!result.stderrBytes.isEmpty());
    }

    void exitStatusPassesThrough_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("44") << 44;
        QTest::newRow("255") << 255;
    }

    void exitStatusPassesThrough()
    {
        QFETCH(int, status);
        const Shell::Result result = Shell::run(script("echo out\necho err >&2\nexit \"$1\"\n"),
                                                {QString::number(status)});
        QCOMPARE(result.status, status);
        QCOMPARE(result.stdoutBytes, QByteArray("out\n"));
        QCOMPARE(result.stderrBytes, QByteArray("err\n"));
    }

    void killedChildGivesTheSignalNumber_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("status");
        QTest::newRow("TERM") << "TERM" << 15;
        QTest::newRow("KILL") << "KILL" << 9;
    }

    void killedChildGivesTheSignalNumber()
    {
        QFETCH(QString, signal);
        QFETCH(int, status);
        const Shell::Result result = Shell::run(script("echo before\nkill -\"$1\" $$\n"), {signal});
        QCOMPARE(result.status, status);
        QCOMPARE(result.stdoutBytes, QByteArray("before\n"));
    }

    // A reader that drained one pipe after the other would stall here: the
    // child fills the error pipe before it writes a byte of output.
    void megabytesOnBothStreamsComeBackWhole()
    {
        const QString tool = script("yes error-line | head -c 3000000 >&2\n"
                                    "yes output-line | head -c 5000000\n"
                                    "yes error-line | head -c 1000000 >&2\n");
        const Shell::Result result = Shell::run(tool, {});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.stdoutBytes.size(), 5000000);
        QCOMPARE(result.stderrBytes.size(), 4000000);
        QCOMPARE(result.stdoutBytes, repeated("output-line\n", 5000000 / 12 + 1).left(5000000));
        const QByteArray errors = repeated("error-line\n", 3000000 / 11 + 1);
        QCOMPARE(result.stderrBytes, errors.left(3000000) + errors.left(1000000));
    }

    void binaryOutputIsKeptAsBytes()
    {
        const Shell::Result result = Shell::run(script("printf 'a\\000\\377b'\n"), {});
        QCOMPARE(result.stdoutBytes, QByteArray("a\0\xff" "b", 4));
    }

    void inputIsEmpty()
    {
        const Shell::Result result = Shell::run(script("if read -r line; then echo \"got $line\"; else echo eof; fi\n"
                                                       "cat | wc -c\n"),
                                                {});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.stdoutBytes.simplified(), QByteArray("eof 0"));
    }

    void argumentsReachTheProgramUnchanged()
    {
        const QStringList arguments{"two words", "it's \"quoted\"", "$HOME", "*", "", "line\nbreak", "é"};
        const Shell::Result result = Shell::run(script("for a in \"$@\"; do printf '%s\\000' \"$a\"; done\n"), arguments);
        QCOMPARE(result.status, 0);
        QByteArray expected;
        for (const QString &argument : arguments)
            expected += argument.toUtf8() + '\0';
        QCOMPARE(result.stdoutBytes, expected);
    }

    void runsFromSeveralThreadsAtOnce()
    {
        const QString tool = script("yes \"$1\" | head -c 200000\nexit \"$2\"\n");
        QList<QFuture<Shell::Result>> runs;
        for (int i = 0; i < 8; ++i)
            runs << QtConcurrent::run(Shell::run, tool, QStringList{QString::number(i), QString::number(i)});
        for (int i = 0; i < 8; ++i) {
            const Shell::Result result = runs[i].result();
            QCOMPARE(result.status, i);
            QCOMPARE(result.stdoutBytes, repeated(QByteArray::number(i) + '\n', 100000));
        }
    }
};

QUOTARING_TEST_MAIN(TestShell)
#include "tst_shell.moc"

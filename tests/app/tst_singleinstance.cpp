#include "singleinstance.h"
#include "testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void aSecondLaunchAsksTheRunningOneToReopen()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("quotaring.socket");
        QVERIFY(!SingleInstance::askRunningInstance(path));

        SingleInstance running(path);
        QVERIFY(running.listen());
        QSignalSpy reopen(&running, &SingleInstance::reopenRequested);
        QVERIFY(SingleInstance::askRunningInstance(path));
        QTRY_COMPARE(reopen.count(), 1);
        QVERIFY(SingleInstance::askRunningInstance(path));
        QTRY_COMPARE(reopen.count(), 2);
    }

    void aLeftoverSocketIsTakenOver()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("quotaring.socket");
        writeFile(path, "left behind by a crash");
        QVERIFY(!SingleInstance::askRunningInstance(path));
        SingleInstance running(path);
        QVERIFY(running.listen());
        QVERIFY(SingleInstance::askRunningInstance(path));
    }

    void onlyAReopenFromTheSameUserIsHeard_data()
    {
        QTest::addColumn<QByteArray>("words");
        QTest::addColumn<bool>("sameUser"); // else the running copy is another user's

        QTest::newRow("other talk") << QByteArray("hello\n") << true;
        QTest::newRow("a reopen from another user") << QByteArray("reopen\n") << false;
    }

    void onlyAReopenFromTheSameUserIsHeard()
    {
        QFETCH(QByteArray, words);
        QFETCH(bool, sameUser);
        QTemporaryDir runtime;
        const QString path = runtime.filePath("quotaring.socket");
        SingleInstance running(path, sameUser ? ::geteuid() : ::geteuid() + 1);
        QVERIFY(running.listen());
        QSignalSpy reopen(&running, &SingleInstance::reopenRequested);
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(1000));
        socket.write(words);
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(reopen.count(), 0);
    }

    void theSocketLiesOnlyInAPrivateFolderOfTheUser_data()
    {
        QTest::addColumn<QString>("runtime"); // the runtime folder: "private", "open", "link", "relative", "unset"
        QTest::addColumn<bool>("sameUser");   // else the folders are asked about for another user
        QTest::addColumn<QString>("expected"); // "runtime", "cache" or "none"

        QTest::newRow("the private runtime folder") << "private" << true << "runtime";
        QTest::newRow("a runtime folder others may enter") << "open" << true << "cache";
        QTest::newRow("a link to a private folder") << "link" << true << "cache";
        QTest::newRow("a relative runtime folder") << "relative" << true << "cache";
        QTest::newRow("no runtime folder") << "unset" << true << "cache";
        QTest::newRow("another user's folders") << "private" << false << "none";
    }

    void theSocketLiesOnlyInAPrivateFolderOfTheUser()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, sameUser);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString folder = root.filePath("runtime");
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, runtime == "open" ? QFile::Permissions(0x7750) : QFile::Permissions(0x7700));
        const QString link = root.filePath("link");
        QVERIFY(QFile::link(folder, link));
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        if (runtime == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", (runtime == "relative" ? QByteArray("runtime")
                                        : runtime == "link"   ? link.toUtf8()
                                                              : folder.toUtf8()));
        const uid_t user = sameUser ? ::geteuid() : ::geteuid() + 1;
        const std::optional<QString> path = SingleInstance::defaultSocketPath(user);
        qputenv("XDG_RUNTIME_DIR", previous);

        const QString cache = testHome().home() + "/.cache/Quotaring";
        const QString wanted = expected == "runtime" ? folder + "/quotaring.socket"
                             : expected == "cache"   ? cache + "/quotaring.socket"
                                                     : QString();
        QCOMPARE(path.value_or(QString()), wanted);
        if (path)
            QVERIFY(isPrivateFolder(QFileInfo(*path).path(), user));
    }

    void theAppsOwnSocketFolderIsMadePrivate()
    {
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const QString cache = testHome().home() + "/.cache/Quotaring";
        QVERIFY(QDir().mkpath(cache));
        QFile::setPermissions(cache, QFile::Permissions(0x7755));
        const std::optional<QString> path = SingleInstance::defaultSocketPath();
        qputenv("XDG_RUNTIME_DIR", previous);
        QCOMPARE(path.value_or(QString()), cache + "/quotaring.socket");
        QVERIFY(isPrivateFolder(cache, ::geteuid()));
    }

    void aPeerOfAnotherUserIsNotTalkedTo()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("quotaring.socket");
        SingleInstance running(path);
        QVERIFY(running.listen());
        QSignalSpy reopen(&running, &SingleInstance::reopenRequested);
        // The copy at the socket is not this user's: nothing is sent, and this launch goes on.
        QVERIFY(!SingleInstance::askRunningInstance(path, ::geteuid() + 1));

        QVERIFY(SingleInstance::askRunningInstance(path));
        QTRY_COMPARE(reopen.count(), 1);
    }
};

QUOTARING_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

#include "singleinstance.h"
#include "testhome.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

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

    void otherTalkIsNotAReopenRequest()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("quotaring.socket");
        SingleInstance running(path);
        QVERIFY(running.listen());
        QSignalSpy reopen(&running, &SingleInstance::reopenRequested);
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(1000));
        socket.write("hello\n");
        QVERIFY(socket.waitForBytesWritten(1000));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(reopen.count(), 0);
    }

    void theSocketLivesInTheRuntimeFolder()
    {
        QVERIFY(SingleInstance::defaultSocketPath().endsWith("/quotaring.socket"));
    }
};

QUOTARING_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

#include "sleepinhibitor.h"
#include "testhome.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QStandardPaths>

#include <poll.h>
#include <unistd.h>

// logind's inhibitor call on a private bus: it hands out one end of a pipe
// and keeps the other, so the test sees when the lock is let go.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogind() override { forget(); }

    void forget()
    {
        if (keptEnd >= 0)
            ::close(keptEnd);
        keptEnd = -1;
        request.clear();
    }

    QStringList request;
    int keptEnd = -1;

    // Whether the end handed out has been closed by everyone who held it.
    bool released() const
    {
        pollfd watched{keptEnd, POLLIN, 0};
        return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLHUP);
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        request = {what, who, why, mode};
        int ends[2];
        if (::pipe(ends) != 0)
            return {};
        keptEnd = ends[0];
        const QDBusUnixFileDescriptor lock(ends[1]); // holds a duplicate
        ::close(ends[1]);
        return lock;
    }
};

class TestSleepInhibitor : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    FakeLogind m_logind;

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QVERIFY2(!daemon.isEmpty(), "dbus-daemon is needed (scripts/setup.sh installs it)");
        m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(m_bus.canReadLine());
        const QByteArray address = m_bus.readLine().trimmed();
        // Stands in for the system bus before anything in this process opens it.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);

        QDBusConnection logind = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("logind"));
        QVERIFY(logind.isConnected());
        QVERIFY(logind.registerObject(QStringLiteral("/org/freedesktop/login1"), &m_logind,
                                      QDBusConnection::ExportAllSlots));
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    }

    void init() { m_logind.forget(); }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void holdsTheLockWhileItExists()
    {
        {
            const SleepInhibitor inhibitor(QStringLiteral("Sending the morning greeting"));
            QTRY_VERIFY(inhibitor.isHeld());
            QCOMPARE(m_logind.request,
                     (QStringList{"idle", "Quotaring", "Sending the morning greeting", "block"}));
            QVERIFY(!m_logind.released());
        }
        QTRY_VERIFY(m_logind.released());
    }

    void droppedBeforeTheAnswerLeavesNoLock()
    {
        {
            const SleepInhibitor inhibitor(QStringLiteral("Sending the morning greeting"));
        }
        QTRY_VERIFY(m_logind.keptEnd >= 0 && m_logind.released());
    }
};

QUOTARING_TEST_MAIN(TestSleepInhibitor)
#include "tst_sleepinhibitor.moc"
